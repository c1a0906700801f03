/*
 * Owns the objects and runs the frame: poll events, start new components, take fixed steps,
 * dispatch input, update, resume routines, animate, late update, render, then free what was
 * destroyed and load a requested scene. Components enter the hook lists only after their Start and
 * leave them once they turn out not to use the hook. Destroying and stopping mostly just mark or
 * queue, and the memory is released in Compact, after the lists of raw pointers have been purged.
 * Hooks may therefore create, disable or queue for destruction while a pass is running.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/StartupTrace.h"

namespace salto {

namespace {
Runtime* gCurrent = nullptr;
std::uint64_t gRuntimeCount = 0;
}

Runtime::Runtime() : _serial(++gRuntimeCount) {
    gCurrent = this;
    Time::Reset();
    _components.reserve(1024);
    _pendingStart.reserve(256);
    _startScratch.reserve(256);
    _joining.reserve(256);
    _routines.reserve(64);
}

Runtime::~Runtime() {
    // Tear down in reverse: components first get OnDisable/OnDestroy while everything still exists.
    for (Object* r : std::vector<Object*>(_roots)) Destroy(r);
    // Destroy only queues the roots; this sends their hooks and frees them.
    FlushDestroyed();
    // Starting a routine took its handle out of the owning Routine, so clearing the vector alone
    // would leak the frames.
    for (auto& r : _routines)
        if (r.handle) r.handle.destroy();
    _routines.clear();
    _objects.clear();
    _systems.clear();
    // A runtime created later may have become the current one and must stay so.
    if (gCurrent == this) gCurrent = nullptr;
}

Runtime& Runtime::Current() {
    assert(gCurrent && "no Runtime");
    return *gCurrent;
}
bool Runtime::HasCurrent() { return gCurrent != nullptr; }

Object* Runtime::CreateObject(std::string name, Object* parent) {
    auto obj = std::make_unique<Object>(this, std::move(name));
    Object* raw = obj.get();
    _objects.push_back(std::move(obj));
    // The links are set directly, without the parent-change callback, since a new object has no
    // components to sync. Its own flag starts true, so it simply takes its parent's state.
    if (parent) {
        raw->_transform._parent = &parent->_transform;
        parent->_transform._children.push_back(&raw->_transform);
        raw->_activeInHierarchy = parent->_activeInHierarchy;
    } else {
        _roots.push_back(raw);
        raw->_activeInHierarchy = true;
    }
    return raw;
}

void Runtime::LinkRoot(Object* o) {
    if (std::find(_roots.begin(), _roots.end(), o) == _roots.end()) _roots.push_back(o);
}
void Runtime::UnlinkRoot(Object* o) { _roots.erase(std::remove(_roots.begin(), _roots.end(), o), _roots.end()); }

// Queues the object, which keeps working until the next flush. Queuing it twice does no harm,
// because DestroyNow skips dead objects.
void Runtime::Destroy(Object* obj) {
    if (!obj || obj->_destroyed) return;
    _pendingDestroy.push_back(obj);
}

void Runtime::Destroy(Component* c) {
    if (!c || c->_destroyed) return;
    _pendingComponentDestroy.push_back(c);
}

void Runtime::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    // Only roots survive on their own; a child is carried by its root.
    if (obj->parent()) obj->transform().SetParent(nullptr, true);
    obj->_dontDestroyOnLoad = true;
}

Object* Runtime::Find(std::string_view path) const {
    auto slash = path.find('/');
    // For "UI/Panel/Title" the root must be "UI" and the rest is looked up below it. If that
    // fails, the next root of the same name is tried. Without a slash the whole path is the root
    // name.
    std::string_view rootName = path.substr(0, slash);
    for (Object* r : _roots) {
        if (r->_destroyed || r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

void Runtime::ResumeActivation(const std::vector<Object*>& newRoots) {
    // Suspensions nest. Only the call that brings the count to zero runs the passes, and only over
    // the roots it was given.
    if (_activationSuspended > 0) --_activationSuspended;
    if (_activationSuspended > 0) return;
    // Every Awake of the new trees before any OnEnable, so references between them are safe.
    for (Object* r : newRoots) r->SyncTree(true, false);
    for (Object* r : newRoots) r->SyncTree(false, true);
}

void Runtime::RegisterComponent(Component* c) {
    c->_creationOrder = _nextCreationOrder++;
    _components.push_back(c);
}

void Runtime::JoinHookLists() {
    if (_joining.empty()) return;
    auto earlier = [](const Component* a, const Component* b) { return a->_creationOrder < b->_creationOrder; };
    std::erase_if(_joining, [](const Component* c) { return c->_destroyed; });
    std::sort(_joining.begin(), _joining.end(), earlier);
    const std::pair<std::vector<Component*>*, unsigned char> lists[] = {
        {&_fixedList, Component::HOOK_FIXED_UPDATE},
        {&_updateList, Component::HOOK_UPDATE},
        {&_lateList, Component::HOOK_LATE_UPDATE}};
    // Each list is sorted by creation order and so is the part appended, so one merge is enough.
    // Orders 1, 5, 9 joined by 3 and 12 are merged because 3 comes before 9; joined by 10 and 12
    // they are already in order.
    for (auto [list, flag] : lists) {
        const std::size_t old = list->size();
        for (Component* c : _joining)
            if (!(c->_unusedHooks & flag)) list->push_back(c);
        // Usually the newest components start: they go at the end as they are.
        if (old > 0 && list->size() > old && earlier((*list)[old], (*list)[old - 1]))
            std::inplace_merge(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(old), list->end(), earlier);
    }
    _joining.clear();
}

// Whether a class uses a hook is learnt by calling it: the base version sets the flag bit. Such
// components are dropped after the loop, so that the indexes do not shift during it.
void Runtime::RunHook(std::vector<Component*>& list, void (Component::*hook)(), unsigned char flag) {
    bool unused = false;
    // By index: a hook may create components, which only join the lists at the end.
    for (std::size_t i = 0; i < list.size(); ++i) {
        Component* c = list[i];
        // Tested for each component at its turn, since an earlier hook in this pass may have
        // switched it off.
        if (!c->_started || c->_destroyed || !c->isActiveAndEnabled()) continue;
        (c->*hook)();
        unused = unused || (c->_unusedHooks & flag);
    }
    if (unused)
        list.erase(std::remove_if(list.begin(), list.end(), [flag](Component* c) { return (c->_unusedHooks & flag) != 0; }),
                   list.end());
}

void Runtime::QueueStart(Component* c) {
    // _started is not reset, so enabling a component again does not repeat its Start.
    if (c->_started || c->_startQueued) return;
    c->_startQueued = true;
    _pendingStart.push_back(c);
}

void Runtime::RunStarts() {
    // Start may create or enable components, which queue themselves, so this runs until nothing is
    // left. The swap lets them be added to the other vector while this one is walked, and both
    // keep their capacity.
    while (!_pendingStart.empty()) {
        _startScratch.swap(_pendingStart);
        _pendingStart.clear();
        for (Component* c : _startScratch) {
            // Cleared before the checks, so a component skipped as inactive can be queued again.
            c->_startQueued = false;
            if (c->_destroyed || c->_started) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again on its next OnEnable
            c->_started = true;
            c->Start();
            _joining.push_back(c);
        }
        _startScratch.clear();
    }
    JoinHookLists();
}

void Runtime::RunFixedStep() {
    Time::_inFixedStep = true;
    // Set for each step, so code in the step reads the fixed length; Frame puts the frame's own
    // delta in afterwards.
    Time::_deltaTime = Time::FIXED_STEP;
    RunHook(_fixedList, &Component::FixedUpdate, Component::HOOK_FIXED_UPDATE);
    for (auto& s : _systems) s.system->FixedStep(Time::FIXED_STEP);
    Time::_inFixedStep = false;
}

void Runtime::Frame(double realDelta) {
    // Taken before polling, as a system may change the state there. A frame in which play is
    // suspended or resumed counts as still, and play goes on with the next one.
    const bool wasSuspended = _suspended;
    for (auto& s : _systems) s.system->PollEvents();
    if (wasSuspended || _suspended) {
        StillFrame();
        return;
    }

    // Long hitches are cut and negative deltas become 0. The cap applies before the time scale, so
    // at scale 2 game time can move by twice the cap.
    double clamped = std::clamp(realDelta, 0.0, static_cast<double>(Time::MAX_FRAME_TIME));
    double scaled = clamped * Time::_timeScale;
    ++Time::_frameCount;
    Time::_unscaledDeltaTime = static_cast<float>(clamped);
    Time::_unscaledTime += clamped;

    // Run here so new components get Start before their first FixedUpdate, and again before Update
    // for those that the steps or input created.
    RunStarts();
    FrameSplit split = SplitFrame(_accumulator, scaled, Time::FIXED_STEP, Time::MAX_STEPS_PER_FRAME);
    // The steps also use up time left by earlier frames, which Time::_time already includes. If a
    // step stops time, that part must be taken off: were the step 0.02 with 0.015 carried, a stop
    // in the first step would advance the frame by 0.005.
    const double carried = _accumulator;
    _accumulator = split.accumulator;
    for (int i = 0; i < split.steps; ++i) {
        RunFixedStep();
        if (Time::_timeScale == 0) {
            // A step that stops time (the tutorial's freeze when a timed move is done) stops the rest of
            // the frame with it: no further steps, and the frame's time ends where its steps did. Run on,
            // the freeze would land up to a frame late, several steps at a low frame rate.
            scaled = (i + 1) * static_cast<double>(Time::FIXED_STEP) - carried;
            _accumulator = 0;
            split.interpolation = 0;
            break;
        }
    }
    Time::_interpolation = split.interpolation;

    // Replaces the step length left by the fixed steps, so Update, routines and animation see the
    // frame's delta.
    Time::_deltaTime = static_cast<float>(scaled);
    Time::_time += scaled;

    for (auto& s : _systems) s.system->DispatchInput();

    RunStarts();
    RunHook(_updateList, &Component::Update, Component::HOOK_UPDATE);

    ResumeRoutines();

    for (auto& s : _systems) s.system->Animate(Time::_deltaTime);

    RunHook(_lateList, &Component::LateUpdate, Component::HOOK_LATE_UPDATE);
    StartupTrace::Mark("frame updated");

    for (auto& s : _systems) s.system->Render(Time::_interpolation);

    // Comes after rendering, so an object queued during the frame is still there for its last
    // drawing.
    FlushDestroyed();
    if (_pendingScene >= 0) {
        int idx = _pendingScene;
        // Cleared before loading, so that a scene requested by hooks during the load is kept for
        // the next frame.
        _pendingScene = -1;
        std::string err = LoadSceneNow(idx);
        if (!err.empty()) std::fprintf(stderr, "salto: %s\n", err.c_str());
    }
    for (auto& s : _systems) s.system->EndFrame();
}

void Runtime::StillFrame() {
    // Frame count and game time stand still as well, and no hooks or routines run here.
    Time::_unscaledDeltaTime = 0;
    Time::_deltaTime = 0;
    for (auto& s : _systems) s.system->Render(Time::_interpolation);
    // Pause handlers may destroy objects; a requested scene load waits for play to resume.
    FlushDestroyed();
    for (auto& s : _systems) s.system->EndFrame();
}

void Runtime::SendApplicationPause(bool paused) {
    // By index, because a handler may add components and make the vector reallocate.
    for (std::size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
    }
}

// --- routines ---

RoutineId Runtime::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return 0;
    // The object must be active, but the component may be disabled. The handle has been released
    // by now, so a refused routine must be destroyed here.
    if (!owner || owner->_destroyed || !owner->gameObject()->activeInHierarchy()) {
        h.destroy();
        return 0;
    }
    RoutineId id = ++_nextRoutineId;
    _routines.push_back({owner, id, h, false});
    // Runs the first part before returning, so the routine may already have finished when the
    // caller gets its id.
    ResumeOne(_routines.size() - 1);
    return id;
}

void Runtime::ResumeOne(std::size_t index) {
    Routine::Handle h = _routines[index].handle;
    // Clears the last wait. Unless the routine sets a new one when it suspends, it is due at the
    // next routine phase.
    h.promise().wait = {};
    h.resume();
    // The vector may have grown during resume; look the entry up again by index.
    if (h.done()) {
        _routines[index].stopped = true;
        _routinesHaveHoles = true;
    }
}

void Runtime::StopRoutine(RoutineId id) {
    // Only marks the entry, because a routine may stop itself and a running coroutine must not be
    // destroyed. CompactRoutines frees the frame later.
    for (auto& r : _routines)
        if (r.id == id && !r.stopped) {
            r.stopped = true;
            _routinesHaveHoles = true;
        }
}

void Runtime::StopRoutines(Component* owner) {
    for (auto& r : _routines)
        if (r.owner == owner && !r.stopped) {
            r.stopped = true;
            _routinesHaveHoles = true;
        }
}

std::size_t Runtime::routineCount() const {
    std::size_t n = 0;
    for (auto& r : _routines) n += r.stopped ? 0 : 1;
    return n;
}

void Runtime::ResumeRoutines() {
    std::size_t n = _routines.size();  // routines started during this phase already ran
    for (std::size_t i = 0; i < n; ++i) {
        // This reference must not be used after ResumeOne, which can grow the vector and move the
        // entries.
        RoutineEntry& r = _routines[i];
        if (r.stopped) continue;
        const RoutineWait& w = r.handle.promise().wait;
        if (Time::frameCount() < w.notBeforeFrame) continue;
        bool due = w.kind == RoutineWait::Kind::NextFrame || w.kind == RoutineWait::Kind::None ||
                   (w.kind == RoutineWait::Kind::Seconds && Time::time() + 1e-9 >= w.resumeAt);
        if (due) ResumeOne(i);
    }
    CompactRoutines();
}

void Runtime::CompactRoutines() {
    if (!_routinesHaveHoles) return;
    // Only destroy frames that are not running: this is called between resumes.
    auto it = std::remove_if(_routines.begin(), _routines.end(), [](RoutineEntry& r) {
        if (!r.stopped) return false;
        r.handle.destroy();
        return true;
    });
    _routines.erase(it, _routines.end());
    _routinesHaveHoles = false;
}

// --- destruction ---

void Runtime::DestroyNow(Object* obj) {
    if (obj->_destroyed) return;
    // Children first, so a parent's OnDestroy sees them gone.
    auto kids = obj->_transform.children();
    // Walks a copy, since hooks may change the list of children.
    for (Transform* t : kids) DestroyNow(t->gameObject());
    for (auto& c : obj->_components) {
        if (c->_destroyed) continue;
        if (c->_live) {
            // Cleared first, so a sync from inside OnDisable does not send it again.
            c->_live = false;
            c->OnDisable();
        }
        // OnDestroy pairs with Awake: a component that was never awoken gets neither.
        if (c->_awoken) c->OnDestroy();
        // Set after OnDestroy, so GetComponent still finds the component during that hook. Its
        // memory stays until Compact.
        c->_destroyed = true;
        StopRoutines(c.get());
    }
    obj->_destroyed = true;
    obj->_activeInHierarchy = false;
    for (auto& s : _systems) s.system->OnObjectDestroyed(*obj);
}

void Runtime::FlushDestroyed() {
    bool any = false;
    // Hooks may destroy more, so this repeats until both queues are empty. Each batch is moved out
    // first, so new requests do not disturb the loop over it.
    while (!_pendingComponentDestroy.empty() || !_pendingDestroy.empty()) {
        auto comps = std::move(_pendingComponentDestroy);
        _pendingComponentDestroy.clear();
        for (Component* c : comps) {
            if (c->_destroyed) continue;
            if (c->_live) {
                c->_live = false;
                c->OnDisable();
            }
            if (c->_awoken) c->OnDestroy();
            c->_destroyed = true;
            StopRoutines(c);
            any = true;
        }
        auto objs = std::move(_pendingDestroy);
        _pendingDestroy.clear();
        for (Object* o : objs) {
            DestroyNow(o);
            any = true;
        }
    }
    if (!any && !_routinesHaveHoles) return;
    Compact();
}

void Runtime::DestroyImmediate(Object* obj) {
    if (!obj || obj->_destroyed) return;
    DestroyNow(obj);
    // Frees the object at once, so pointers to it and its components are invalid on return.
    Compact();
}

void Runtime::Compact() {
    CompactRoutines();
    // Null out dead components, unlink dead objects, then free them.
    auto dead = [](Component* c) { return c == nullptr || c->_destroyed; };
    // The start queue too: a component destroyed before its first frame (a scene loaded at once right
    // after another) must not be started from freed memory.
    for (auto* list : {&_components, &_fixedList, &_updateList, &_lateList, &_joining, &_pendingStart})
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    // Components are freed here, after the purge above, whose test still has to read them.
    for (auto& o : _objects) {
        if (!o->_destroyed) {
            auto& comps = o->_components;
            comps.erase(std::remove_if(comps.begin(), comps.end(), [](auto& c) { return c->_destroyed; }), comps.end());
            continue;
        }
        Transform& t = o->_transform;
        // Only a surviving parent needs the link removed; a dead one goes with its list of
        // children.
        if (t._parent && !t._parent->gameObject()->_destroyed) {
            auto& sib = t._parent->_children;
            sib.erase(std::remove(sib.begin(), sib.end(), &t), sib.end());
        }
    }
    // Must come before _objects is purged, as the test reads the objects.
    _roots.erase(std::remove_if(_roots.begin(), _roots.end(), [](Object* o) { return o->_destroyed; }), _roots.end());
    _objects.erase(std::remove_if(_objects.begin(), _objects.end(), [](auto& o) { return o->_destroyed; }),
                   _objects.end());
}

// --- scenes ---

void Runtime::LoadScene(int index) { _pendingScene = index; }

std::string Runtime::LoadSceneNow(int index) {
    // These two checks leave the running scene untouched. If the loader fails further down, the
    // old scene is already gone and _activeScene still holds its index.
    if (index < 0 || static_cast<std::size_t>(index) >= _sceneList.size())
        return _lastError = "scene index " + std::to_string(index) + " is not in the scene list";
    if (!_sceneLoader) return _lastError = "no scene loader installed";
    for (Object* r : std::vector<Object*>(_roots))
        if (!r->_dontDestroyOnLoad) Destroy(r);
    // Empties the old scene before the new one is built, so lookups during loading do not find its
    // objects.
    FlushDestroyed();
    std::string err = _sceneLoader(*this, _sceneList[static_cast<std::size_t>(index)]);
    if (!err.empty()) return _lastError = err;
    _activeScene = index;
    // Drops step time left over from the old scene.
    _accumulator = 0;
    // Raised last, so subscribers see the new scene index already set.
    sceneLoaded.Raise(index);
    return {};
}

}  // namespace salto
