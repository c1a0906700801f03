/*
 * Forwards a component's requests to its object and that object's runtime, so they need the owner
 * that Object::AddComponent sets.
 */
#include "engine/core/Component.h"

#include "engine/core/Runtime.h"

namespace salto {

Transform* Component::transform() const { return &_object->transform(); }
Runtime& Component::runtime() const { return _object->runtime(); }

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // While activation is suspended only the flag changes; a later sync reads it and sends the
    // hooks.
    if (!_object->runtime().activationSuspended()) _object->SyncSelf(true, true);
}


RoutineId Component::StartRoutine(Routine routine) { return runtime().StartRoutine(this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { runtime().StopRoutine(id); }
void Component::StopAllRoutines() { runtime().StopRoutines(this); }

}  // namespace salto
