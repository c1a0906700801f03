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
    bool isActiveAndEnabled() const;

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
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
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
};

}  // namespace salto

#include "engine/core/Object.h"

namespace salto {
template <class T>
T* Component::GetComponent() const {
    return _object->GetComponent<T>();
}
}  // namespace salto
