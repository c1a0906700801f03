#pragma once
// A wind source that sways vegetation. It blows along +z of its transform; while it is enabled on
// an active object, every mesh whose material has a sway weight and every sprite renderer with one
// bends in the wind, each point by its height above the plant's root — so a tree on a hill bends from
// its own foot, and scenery merged into one mesh bends as it did apart — in gusts that follow game
// time (so it slows in slow motion and stands still at time scale 0). A whole plant shares the phase
// of its root, so it leans as one; neighbours do not. Without an active zone nothing sways. The
// renderer's shaders compute the same sum as SwayOffset.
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
    double time = 0;         // game seconds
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
    // Enabled zones on active objects, in the order they were enabled.
    static const std::vector<WindZone*>& all() { return _all; }
    // The main zone's values now (inactive without a zone).
    static WindFrame Current();
    // A zone's values now (inactive for null).
    static WindFrame FrameOf(const WindZone* zone);
    // How far the wind moves a point of a plant rooted at `root` that stands `height` metres above
    // the root, on a surface with the given sway weight.
    static Vector3 SwayOffset(const WindFrame& wind, const Vector3& root, float height, float weight);
    // The same for a plant rooted on the ground (y = 0) right below the point.
    static Vector3 SwayOffset(const WindFrame& wind, const Vector3& point, float weight);
    // Where the plant a swaying surface belongs to is rooted: the surface's own origin when its mesh
    // rises from there (its lowest point, `localBottom`, is not below it, as a tree's mesh), else
    // its parent's (a crown or leaf ball hung around its centre sits on the plant it belongs to).
    static Vector3 PlantRoot(const Transform& surface, float localBottom);
    // The sway's phase at a plant's root, in radians.
    static float SwayPhase(const Vector3& root);
    // The gusts' and the flutter's phase angles now, in radians, each within one turn so they keep
    // their precision in a long session.
    static float GustAngle(const WindFrame& wind);
    static float FlutterAngle(const WindFrame& wind);
    // The most a point `bend` (weight x height) can move in this wind, for culling.
    static float MaxSway(const WindFrame& wind, float bend);

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<WindZone*> _all;
};

}  // namespace salto
