#pragma once
// Owns every object, runs the frame, the fixed steps and the routines, and loads scenes.
// One Runtime is current at a time (tests create and destroy them freely).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace salto {

// An engine service driven by the frame: physics, UI input, animation, rendering, audio.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void PollEvents() {}                 // step 1
    virtual void FixedStep(float /*dt*/) {}      // step 3, after the FixedUpdates of the step
    virtual void DispatchInput() {}              // step 4
    virtual void Animate(float /*dt*/) {}        // step 7
    virtual void Render(float /*interp*/) {}     // step 9
    virtual void EndFrame() {}                   // after destroys and scene loads
    virtual void OnObjectDestroyed(Object&) {}   // before the object is freed
};

// Reads a scene file into objects of the runtime; returns an empty string or the error message.
using SceneLoadFunction = std::function<std::string(Runtime&, const std::string& path)>;

class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();
    // 1 for the process's first runtime, 2 for the next, ...: static game state tied to what one
    // runtime has loaded can tell a new run from the one it was set in.
    std::uint64_t serial() const { return _serial; }

    // Objects.
    Object* CreateObject(std::string name, Object* parent = nullptr);
    void Destroy(Object* obj);  // deferred to the end of the frame
    void Destroy(Component* c);
    // At once, mid-frame. For loaders undoing objects that were never activated; everything else
    // uses the deferred Destroy.
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(Object* obj);
    const std::vector<Object*>& rootObjects() const { return _roots; }
    // Finds an object by path from a root ("Level/Character/Hips"); inactive objects included.
    Object* Find(std::string_view path) const;
    template <class T>
    T* FindComponent(bool includeInactive = true) const {
        for (Object* r : _roots)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void FindComponents(std::vector<T*>& out, bool includeInactive = true) const {
        for (Object* r : _roots) r->GetComponentsInChildren<T>(out, includeInactive);
    }

    // While suspended, new objects and components get no Awake/OnEnable; loaders build a whole tree,
    // resolve references, then resume and activate it in one go.
    void SuspendActivation() { ++_activationSuspended; }
    void ResumeActivation(const std::vector<Object*>& newRoots);
    bool activationSuspended() const { return _activationSuspended > 0; }

    // Systems.
    template <class T, class... Args>
    T* AddSystem(Args&&... args) {
        auto s = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = s.get();
        _systems.push_back({std::type_index(typeid(T)), std::move(s)});
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (auto& e : _systems)
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
        for (auto& e : _systems)
            if (auto* t = dynamic_cast<T*>(e.system.get())) return t;
        return nullptr;
    }

    // Scenes.
    void SetSceneList(std::vector<std::string> paths) { _sceneList = std::move(paths); }
    const std::vector<std::string>& sceneList() const { return _sceneList; }
    void SetSceneLoader(SceneLoadFunction loader) { _sceneLoader = std::move(loader); }
    // Requests a load; it takes effect at the end of the frame.
    void LoadScene(int index);
    // Loads at once (boot and tests). Returns an empty string or the error.
    std::string LoadSceneNow(int index);
    int activeSceneIndex() const { return _activeScene; }
    Event<int> sceneLoaded;  // raised after a scene's objects are active
    const std::string& lastError() const { return _lastError; }

    // Frame.
    void Frame(double realDeltaSeconds);
    void SendApplicationPause(bool paused);
    // While suspended (the desktop window is out of focus, as a phone app is in the background) a
    // frame polls the platform and redraws the last picture, nothing more: no time passes, and no
    // fixed step, input, start, update, routine, animation or audio runs. The frame that lifts it
    // is still such a frame, so the time spent away never reaches the game; the next one goes on
    // exactly where play stopped. Unlike a time scale of 0 it leaves slow motion and freezes alone.
    void SetSuspended(bool suspended) { _suspended = suspended; }
    bool suspended() const { return _suspended; }
    // Whether anything looks at the scene's pictures: set by the Renderer while it exists, or by a
    // test that inspects what effects show. Headless nobody does, so animators that move only what
    // is drawn (Animator's picturesOnly) keep their state and time but write no pose.
    void SetPicturesWatched(bool watched) { _picturesWatched = watched; }
    bool picturesWatched() const { return _picturesWatched; }
    void Quit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    // Routines (use Component::StartRoutine).
    RoutineId StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutines(Component* owner);
    std::size_t routineCount() const;

    std::size_t componentCount() const { return _components.size(); }

private:
    friend class Object;
    friend class Component;
    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    struct RoutineEntry {
        Component* owner;
        RoutineId id;
        Routine::Handle handle;
        bool stopped;
    };

    void RegisterComponent(Component* c);
    void QueueStart(Component* c);
    void RunStarts();
    void JoinHookLists();
    void RunFixedStep();
    // Calls `hook` on the live, started components of `list`; drops those whose class turned out not
    // to use it.
    void RunHook(std::vector<Component*>& list, void (Component::*hook)(), unsigned char flag);
    void ResumeRoutines();
    void StillFrame();
    void FlushDestroyed();
    void Compact();
    void DestroyNow(Object* obj);
    void ResumeOne(std::size_t index);
    void CompactRoutines();
    void LinkRoot(Object* o);
    void UnlinkRoot(Object* o);

    std::vector<std::unique_ptr<Object>> _objects;
    std::vector<Object*> _roots;
    std::vector<Component*> _components;  // creation order; nulls compacted at frame end
    // Creation-order lists of the started components that may still use each per-frame hook. A
    // component joins them once it has started (a location's inactive objects never do), and
    // leaves when it is destroyed or its class turns out not to use the hook.
    std::vector<Component*> _fixedList, _updateList, _lateList;
    std::vector<Component*> _joining;  // started since the lists were last merged
    std::uint64_t _nextCreationOrder = 0;
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startScratch;
    std::vector<Object*> _pendingDestroy;
    std::vector<Component*> _pendingComponentDestroy;
    bool _componentsHaveHoles = false;
    int _activationSuspended = 0;

    std::vector<SystemEntry> _systems;

    std::vector<RoutineEntry> _routines;
    RoutineId _nextRoutineId = 0;
    bool _routinesHaveHoles = false;

    std::vector<std::string> _sceneList;
    SceneLoadFunction _sceneLoader;
    int _activeScene = -1;
    int _pendingScene = -1;
    std::string _lastError;

    double _accumulator = 0;
    bool _quitRequested = false;
    std::uint64_t _serial;
    bool _suspended = false;
    bool _picturesWatched = false;
};

}  // namespace salto
