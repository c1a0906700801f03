#pragma once
// A wind source that sways vegetation. It blows along +z of its transform; while it is enabled on
// an active object, every mesh whose material has a sway weight and every sprite renderer with one
// bends away from its base in the wind, in gusts that follow game time (so it slows in slow motion
// and stands still at time scale 0). Without an active zone nothing sways. The mesh shaders compute
// the same sum as SwayOffset, which the sprite batches use on the CPU.
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

// What the renderer needs of the main zone for one frame.
struct WindFrame {
    bool active = false;
    Vector3 direction{0, 0, 1};
    float strength = 0;      // windMain
    float turbulence = 0;    // windTurbulence
    float frequency = 0;     // windPulseFrequency, gusts per second
    float time = 0;          // game seconds
};

class WindZone : public Component {
public:
    // Bend, in metres per metre of height above the object's base, at strength 1 and weight 1.
    static constexpr float BEND_PER_METRE = 0.04f;

    float windMain = 1.0f;
    float windTurbulence = 0.5f;
    float windPulseFrequency = 0.35f;

    // The first enabled zone on an active object, or null.
    static WindZone* main();
    // The main zone's values now (inactive without a zone).
    static WindFrame Current();
    // How far a point `height` metres above the base at `basePosition` is moved, for a sway weight.
    static Vector3 SwayOffset(const WindFrame& wind, const Vector3& basePosition, float height, float weight);

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<WindZone*> _all;
};

}  // namespace salto
