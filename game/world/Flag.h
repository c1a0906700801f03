#pragma once
// One of the four flags at the corners of the landing zone. Its cracker is a child object, hidden
// until a landing inside the zone fires it.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"

namespace salto {

class FlagCrackerEffectSystem;

class Flag : public Component {
public:
    void Reflect(Reflector& r) override;

    // Restarts the burst from its beginning, also when one is still running.
    void PlayCrackerAnimation();
    void StopCrackerAnimation();

private:
    FlagCrackerEffectSystem* _flagCrackerEffectSystem = nullptr;
};

}  // namespace salto
