/*
 * Runs a controller's state machine on an object and writes the sampled values to it and its
 * children. Update advances the clocks, tries transitions when no blend is running, then samples
 * one or two states and writes the mix through the bound targets. Targets, sampled poses and blend
 * start values all share the controller's binding index, so Bind sizes them together and has to
 * run before a pose is written. Parameters and state belong to one controller, and are set up
 * again when that controller is replaced.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/IColorTarget.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Animator);

namespace {

const char* TypeName(AnimatorParameterType t) { return t == AnimatorParameterType::Int ? "int" : "bool"; }

// The packed form keeps w last while the constructor in ToQuat takes it first, so the two
// functions must change together.
Vector4 FromQuat(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion ToQuat(const Vector4& v) { return Quaternion(v.w, v.x, v.y, v.z); }

}  // namespace

void Animator::Reflect(Reflector& r) {
    r.Field("controller", _controller);
    r.Field("picturesOnly", _picturesOnly);
}

void Animator::Awake() {
    if (auto* sys = runtime().GetSystem<AnimationSystem>()) {
        sys->Register(this);
        _registered = true;
    }
}

void Animator::OnDestroy() {
    if (!_registered) return;
    // The system is looked up again rather than remembered, so a system that is no longer there is
    // simply skipped.
    if (auto* sys = runtime().GetSystem<AnimationSystem>()) sys->Unregister(this);
    _registered = false;
}

void Animator::SetController(AssetRef<AnimatorController> controller) {
    _controller = std::move(controller);
    // Targets are indexed by the old controller's bindings, so the next Update must bind again
    // before it writes.
    _bound = false;
    ResetState();
}

// Has to run before a parameter or the state is changed from outside. Otherwise the reset at the
// first Update would wipe out a value set or a state chosen earlier.
void Animator::EnsureState() {
    if (_controller && _stateFor != _controller.get()) ResetState();
}

void Animator::ResetState() {
    _stateFor = _controller.get();
    _parameters.clear();
    _state = -1;
    _next = -1;
    _stateTime = _nextTime = _blendTime = _blendDuration = 0;
    if (!_controller) return;
    // Values are stored in the controller's parameter order, so an index from FindParameter or
    // from a condition addresses this list directly. Bools are kept as 0 or 1.
    for (auto& p : _controller->parameters()) _parameters.push_back(p.defaultValue);
    _state = _controller->defaultState();
}

// Gives the index only if the name exists with the wanted type. Both failures are reported and
// return -1, which the setters take as nothing to do and the getters turn into 0 or false.
int Animator::ParameterIndex(std::string_view name, AnimatorParameterType type, const char* op) const {
    int i = _controller ? _controller->FindParameter(name) : -1;
    const char* who = gameObject() ? gameObject()->name().c_str() : "?";
    if (i < 0) {
        std::fprintf(stderr, "salto: animator '%s': %s: no parameter '%.*s'\n", who, op, static_cast<int>(name.size()),
                     name.data());
        return -1;
    }
    if (_controller->parameters()[static_cast<std::size_t>(i)].type != type) {
        std::fprintf(stderr, "salto: animator '%s': %s: parameter '%.*s' is not %s\n", who, op,
                     static_cast<int>(name.size()), name.data(), TypeName(type));
        return -1;
    }
    return i;
}

void Animator::SetInteger(std::string_view name, int value) {
    EnsureState();
    int i = ParameterIndex(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) _parameters[static_cast<std::size_t>(i)] = value;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureState();
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) _parameters[static_cast<std::size_t>(i)] = value ? 1 : 0;
}

int Animator::ParameterValue(int i) const {
    // The getters are const and cannot call EnsureState, so the stored values may still belong to
    // another controller or be missing altogether.
    auto k = static_cast<std::size_t>(i);
    // Before the first use the parameters still hold their defaults.
    return _stateFor == _controller.get() ? _parameters[k] : _controller->parameters()[k].defaultValue;
}

int Animator::GetInteger(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? ParameterValue(i) : 0;
}

bool Animator::GetBool(std::string_view name) const {
    int i = ParameterIndex(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && ParameterValue(i) != 0;
}

void Animator::Play(std::string_view stateName) {
    EnsureState();
    int s = _controller ? _controller->FindState(stateName) : -1;
    if (s < 0) {
        std::fprintf(stderr, "salto: animator '%s': Play: no state '%.*s'\n",
                     gameObject() ? gameObject()->name().c_str() : "?", static_cast<int>(stateName.size()),
                     stateName.data());
        return;
    }
    _state = s;
    // Clearing the blend along with the time matters: a leftover _next would go on blending and
    // replace the state just chosen.
    _stateTime = 0;
    _next = -1;
    _nextTime = _blendTime = _blendDuration = 0;
}

std::string_view Animator::currentStateName() const {
    if (!_controller || _state < 0) return {};
    return _controller->states()[static_cast<std::size_t>(_state)].name;
}

bool Animator::IsInState(std::string_view name) const { return _state >= 0 && currentStateName() == name; }

std::string_view Animator::nextStateName() const {
    if (!_controller || _next < 0) return {};
    return _controller->states()[static_cast<std::size_t>(_next)].name;
}

float Animator::normalizedTime() const {
    if (!_controller || _state < 0) return 0;
    const auto& clip = _controller->states()[static_cast<std::size_t>(_state)].clip;
    float len = clip ? clip->length() : 0;
    // The state time is not wrapped for looping clips, so this can pass 1: a clip of length 2 at
    // time 5 gives 2.5. A state with no clip or a zero length counts as finished.
    return len > 0 ? _stateTime / len : 1.0f;
}

float Animator::transitionProgress() const {
    if (_next < 0) return 0;
    return _blendDuration > 0 ? std::min(1.0f, _blendTime / _blendDuration) : 1.0f;
}

void Animator::Rebind() { _bound = false; }

void Animator::Bind() {
    _bound = true;
    _targets.clear();
    _missing.clear();
    if (!_controller) return;
    const auto& bindings = _controller->bindings();
    _targets.resize(bindings.size());
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const AnimatorBinding& b = bindings[i];
        // An empty path means the animator's own object; other paths are looked up from its
        // transform.
        Transform* t = b.path.empty() ? transform() : transform()->Find(b.path);
        Target& target = _targets[i];
        target.property = b.property;
        if (t) {
            target.transform = t;
            target.object = t->gameObject();
            if (b.property == AnimatedProperty::Color) {
                for (auto& c : target.object->components())
                    if (auto* ct = dynamic_cast<IColorTarget*>(c.get())) {
                        target.color = ct;
                        // The first component that can take a colour wins, in component order.
                        break;
                    }
            }
        }
        bool ok = t && (b.property != AnimatedProperty::Color || target.color);
        if (!ok) {
            if (!t) target = {.property = b.property};
            std::string what = (b.path.empty() ? std::string(".") : b.path) + " (" + AnimatedPropertyName(b.property) + ")";
            std::fprintf(stderr, "salto: animator '%s': controller '%s' keys %s, which %s\n", gameObject()->path().c_str(),
                         _controller->name().c_str(), what.c_str(),
                         t ? "has no image or sprite colour" : "does not exist");
            _missing.push_back(std::move(what));
        }
    }
    // The new targets have not been written yet, so what was sampled for the old binding is
    // dropped and the next ApplyPose samples in full.
    _sampleA.Reset(bindings.size());
    _sampleB.Reset(bindings.size());
    _blendStart.assign(bindings.size(), Vector4(0));
}

void Animator::SampledPose::Reset(std::size_t bindings) {
    pose.assign(bindings, Vector4(0));
    keyed.assign(bindings, 0);
    // NaN compares unequal even to itself, so the first angles sampled for a binding never match
    // and its quaternion is built.
    eulers.assign(bindings, Vector3(std::numeric_limits<float>::quiet_NaN()));
    state = -1;
    time = 0;
}

void Animator::ForgetObject(const Object& object) {
    for (Target& t : _targets)
        if (t.object == &object) t = {.property = t.property};
}

// Takes the first transition in list order whose exit time and conditions hold. One without
// conditions needs only its exit time, if it has one.
bool Animator::TryTransitions(const std::vector<int>& list, bool anyState) {
    const auto& all = _controller->transitions();
    for (int index : list) {
        const AnimatorTransition& t = all[static_cast<std::size_t>(index)];
        // Without this, an any-state condition that stays true would restart its own target state
        // every frame.
        if (anyState && t.to == _state) continue;
        // Exit time counts in clip lengths, loops included: with a clip of length 0.5, an exit
        // time of 2 is reached at state time 1.
        if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
        bool holds = true;
        for (const AnimatorCondition& c : t.conditions)
            if (!c.Holds(_parameters[static_cast<std::size_t>(c.parameter)])) {
                holds = false;
                break;
            }
        if (!holds) continue;
        StartTransition(t);
        return true;
    }
    return false;
}

void Animator::StartTransition(const AnimatorTransition& t) {
    // An instant change never sets _next, which also keeps a zero _blendDuration out of the
    // division in ApplyPose.
    if (t.duration <= 0) {
        _state = t.to;
        _stateTime = 0;
        return;
    }
    _next = t.to;
    _nextTime = 0;
    _blendTime = 0;
    _blendDuration = t.duration;
    // These values stand in for a side that does not key a property, so they must be read before
    // this update writes its pose.
    for (std::size_t i = 0; i < _targets.size(); ++i) _blendStart[i] = ReadCurrent(i);
}

void Animator::Update(float dt) {
    if (!enabled() || !_controller) return;
    EnsureState();
    if (!_bound) Bind();
    if (!(dt > 0)) dt = 0;  // also turns NaN into a plain re-apply
    const auto& states = _controller->states();
    // Speed scales clip time only; the blend clock below runs on plain dt, so a state's speed does
    // not alter how long a blend lasts.
    _stateTime += dt * states[static_cast<std::size_t>(_state)].speed;
    if (_next >= 0) {
        _nextTime += dt * states[static_cast<std::size_t>(_next)].speed;
        _blendTime += dt;
    } else if (!TryTransitions(_controller->anyStateTransitions(), true)) {
        TryTransitions(states[static_cast<std::size_t>(_state)].transitions, false);
    }
    if (_picturesOnly && !runtime().picturesWatched()) {
        _poseUnwritten = true;
    } else {
        if (_poseUnwritten) {
            // The targets hold whatever was written before: sample every track again.
            _sampleA.state = _sampleB.state = -1;
            _poseUnwritten = false;
        }
        ApplyPose();
    }
    // Checked after the pose is written, so the blend's last frame goes out at full weight. With a
    // duration of 0.25 and steps of 0.125, the weights are 0, 0.5 and 1. The incoming state then
    // keeps the time it has already played instead of starting over.
    if (_next >= 0 && _blendTime >= _blendDuration) {
        _state = _next;
        _stateTime = _nextTime;
        _next = -1;
        _nextTime = _blendTime = _blendDuration = 0;
    }
}

// Fills out with the state's values at the given time, doing as little as the previous sample
// allows: nothing at the same state and clip time, only the varying tracks at another time of the
// same state, and all tracks for a new state.
void Animator::Sample(int state, float time, SampledPose& out) {
    const AnimatorState& s = _controller->states()[static_cast<std::size_t>(state)];
    float len = s.clip ? s.clip->length() : 0.0f;
    float t = time;
    if (len <= 0) {
        t = 0;
    } else if (s.loop) {
        // For a clip of length 1 and time 2.25, a looping state samples at 0.25, while one that
        // does not loop stays at 1.
        t = std::fmod(time, len);
    } else if (t > len) {
        t = len;
    }
    if (state == out.state && t == out.time) return;  // the same values as last time
    // The same state at another time: its still tracks hold what they gave last time, and which
    // bindings it keys has not changed.
    const bool again = state == out.state;
    out.state = state;
    out.time = t;
    // Only the keyed flags are cleared. Old pose values may remain, but ApplyPose ignores those
    // whose flag is 0, and the stored angles still describe the rotations in pose.
    if (!again) std::fill(out.keyed.begin(), out.keyed.end(), std::uint8_t{0});
    if (!s.clip) return;
    const AnimationClip& clip = *s.clip;
    const auto& tracks = clip.tracks();
    // Tracks sampled one after another with the same key times find their span once.
    std::uint32_t spanGroup = UINT32_MAX;
    AnimationTrack::Span span;
    auto sampleTrack = [&](std::size_t i) {
        // Tracks are numbered within the clip and bindings within the controller; the state's
        // trackBindings maps one to the other.
        auto b = static_cast<std::size_t>(s.trackBindings[i]);
        out.keyed[b] = 1;
        const std::uint32_t group = clip.keyTimesGroup(i);
        if (group != spanGroup) {
            spanGroup = group;
            span = tracks[i].Locate(t);
        }
        if (tracks[i].property != AnimatedProperty::LocalRotation) {
            tracks[i].SampleAt(span, out.pose[b]);
            return;
        }
        Vector4 v;
        const int key = tracks[i].SampleAt(span, v);
        const Vector3 angles(v);
        if (angles == out.eulers[b]) return;  // pose[b] holds this rotation already
        out.eulers[b] = angles;
        // A key of 0 or more means the value is exactly that key's, so the quaternion made at load
        // is used; -1 means it lies between two keys and must be converted here.
        out.pose[b] = FromQuat(key >= 0 ? clip.keyRotation(i, key) : math::Euler(angles));
    };
    if (again) {
        for (std::uint32_t i : clip.varyingTracksByKeyTimes()) sampleTrack(i);
    } else {
        for (std::size_t i = 0; i < tracks.size(); ++i) sampleTrack(i);
    }
}

// Returns the target's present value in the same layout as a sampled pose, because ApplyPose mixes
// the two: a quaternion rather than Euler angles for rotations, and 0 or 1 in x for the active
// flag.
Vector4 Animator::ReadCurrent(std::size_t i) const {
    const Target& t = _targets[i];
    if (!t.transform) return Vector4(0);
    switch (t.property) {
        case AnimatedProperty::LocalRotation: return FromQuat(t.transform->localRotation());
        case AnimatedProperty::LocalPosition: return Vector4(t.transform->localPosition(), 0);
        case AnimatedProperty::LocalScale: return Vector4(t.transform->localScale(), 0);
        case AnimatedProperty::Color: {
            if (!t.color) return Vector4(1);
            Color c = t.color->GetColor();
            return {c.r, c.g, c.b, c.a};
        }
        case AnimatedProperty::Active: return {t.object->activeSelf() ? 1.0f : 0.0f, 0, 0, 0};
    }
    return Vector4(0);
}

void Animator::Write(std::size_t i, const Vector4& v) {
    const Target& t = _targets[i];
    if (!t.transform) return;
    // Unchanged values are not written again, so a held pose does not mark transforms as moved.
    switch (t.property) {
        case AnimatedProperty::LocalRotation: {
            Quaternion q = ToQuat(v);
            if (q != t.transform->localRotation()) t.transform->SetLocalRotation(q);
            break;
        }
        case AnimatedProperty::LocalPosition:
            if (Vector3(v) != t.transform->localPosition()) t.transform->SetLocalPosition(Vector3(v));
            break;
        case AnimatedProperty::LocalScale:
            if (Vector3(v) != t.transform->localScale()) t.transform->SetLocalScale(Vector3(v));
            break;
        case AnimatedProperty::Color:
            if (t.color) {
                Color c(v.x, v.y, v.z, v.w);
                if (!(c == t.color->GetColor())) t.color->SetColor(c);
            }
            break;
        case AnimatedProperty::Active: {
            bool on = v.x >= 0.5f;
            if (on != t.object->activeSelf()) t.object->SetActive(on);
            break;
        }
    }
}

void Animator::ApplyPose() {
    Sample(_state, _stateTime, _sampleA);
    bool blending = _next >= 0;
    if (blending) Sample(_next, _nextTime, _sampleB);
    // The blend clock can overshoot its duration on the last step, so the weight is capped at 1.
    float w = blending ? std::min(1.0f, _blendTime / _blendDuration) : 0.0f;
    for (std::size_t i = 0; i < _targets.size(); ++i) {
        bool a = _sampleA.keyed[i] != 0;
        bool b = blending && _sampleB.keyed[i] != 0;
        // Neither state keys this property, so whatever else set it is left alone.
        if (!a && !b) continue;
        if (!blending) {
            Write(i, _sampleA.pose[i]);
            continue;
        }
        // With a position keyed to x = 2 only by the outgoing state, and x = 6 when the blend
        // began, a weight of 0.25 writes 3.
        const Vector4& from = a ? _sampleA.pose[i] : _blendStart[i];
        const Vector4& to = b ? _sampleB.pose[i] : _blendStart[i];
        switch (_targets[i].property) {
            case AnimatedProperty::LocalRotation: Write(i, FromQuat(math::Nlerp(ToQuat(from), ToQuat(to), w))); break;
            // A flag cannot be mixed, so it switches from the outgoing to the incoming value
            // halfway through the blend.
            case AnimatedProperty::Active: Write(i, w < 0.5f ? from : to); break;
            default: Write(i, from + (to - from) * w); break;
        }
    }
}

}  // namespace salto
