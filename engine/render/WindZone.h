#pragma once
// A wind source that sways vegetation. It blows along +z of its transform; while it is enabled on
// an active object, every mesh whose material has a sway weight and every sprite renderer with one
// bends in the wind, each point by its height above the ground plane (y = 0) — so scenery merged
// into one mesh still bends from the ground up — in gusts that follow game time (so it slows in
// slow motion and stands still at time scale 0). Without an active zone nothing sways. The mesh
// shaders compute the same sum as SwayOffset, which the sprite batches use on the CPU.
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
    // Bend, in metres per metre of height, at strength 1 and weight 1.
    static constexpr float BEND_PER_METRE = 0.04f;
    // The steady lean and the gusts' share of the strength, and the flutter's share of the turbulence.
    static constexpr float LEAN = 0.6f, GUST = 0.4f, FLUTTER = 0.3f;
    // Flutter runs this many times faster than the gusts, and its phase changes this much faster.
    static constexpr float FLUTTER_RATE = 2.7f, FLUTTER_PHASE = 1.7f;
    // Phase change per metre along x and z, so neighbours do not move as one.
    static constexpr float PHASE_PER_METRE_X = 0.37f, PHASE_PER_METRE_Z = 0.23f;

    float windMain = 1.0f;
    float windTurbulence = 0.5f;
    float windPulseFrequency = 0.35f;

    // The first enabled zone on an active object, or null.
    static WindZone* main();
    // The main zone's values now (inactive without a zone).
    static WindFrame Current();
    // How far the wind moves a world point of a surface with the given sway weight.
    static Vector3 SwayOffset(const WindFrame& wind, const Vector3& point, float weight);
    // The gusts' phase angle now, in radians.
    static float GustAngle(const WindFrame& wind);

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<WindZone*> _all;
};

}  // namespace salto
