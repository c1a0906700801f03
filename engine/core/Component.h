#pragma once
// Base of every behaviour attached to an Object. The Runtime calls the lifecycle hooks in the frame
// order documented in docs/ARCHITECTURE.md.
#include <cstdint>

#include "engine/core/Routine.h"

namespace salto {

class Object;
class Transform;
class Reflector;
class Collider;
struct Collision;
class Runtime;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    Object* gameObject() const { return _object; }
    Transform* transform() const;
    Runtime& runtime() const;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;  // inline, below

    // Serialized fields and bindable operations, declared once per class.
    virtual void Reflect(Reflector&) {}

    template <class T>
    T* GetComponent() const;

    // Routines run until their first suspension right away, then resume once per frame.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Lifecycle hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The default hooks record that the class does not use them, so the runtime stops calling them
    // (most components of a scene are renderers and colliders with no per-frame work). Overrides
    // therefore never call these base versions.
    virtual void FixedUpdate() { _unusedHooks |= HOOK_FIXED_UPDATE; }
    virtual void Update() { _unusedHooks |= HOOK_UPDATE; }
    virtual void LateUpdate() { _unusedHooks |= HOOK_LATE_UPDATE; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Physics: a collider of this object's body began touching `other` (see engine/physics).
    virtual void OnCollisionEnter(const Collision&) {}
    // A trigger overlap began; `other` is the collider on the far side of the pair.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

private:
    friend class Object;
    friend class Runtime;
    Object* _object = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _live = false;      // OnEnable delivered and no OnDisable since
    bool _started = false;
    bool _destroyed = false;
    bool _startQueued = false;
    static constexpr unsigned char HOOK_FIXED_UPDATE = 1, HOOK_UPDATE = 2, HOOK_LATE_UPDATE = 4;
    unsigned char _unusedHooks = 0;
    std::uint64_t _creationOrder = 0;  // the frame's hooks run in this order
};

}  // namespace salto

#include "engine/core/Object.h"

namespace salto {
inline bool Component::isActiveAndEnabled() const { return _enabled && !_destroyed && _object->activeInHierarchy(); }

template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
}  // namespace salto
