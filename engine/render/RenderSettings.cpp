/*
 * Holds the fog and ambient values in two places: each component's own _values, filled by Reflect,
 * and the static _current that the game reads. Awake copies the first over the second, while the
 * setters touch only _current.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/NamedEnum.h"

namespace salto {

SALTO_REGISTER_COMPONENT(RenderSettings);

void FieldCodec<FogMode>::Read(LoadContext& ctx, const nlohmann::json& j, FogMode& v) {
    v = static_cast<FogMode>(detail::ReadNamedEnum(ctx, j,
                                                   {{"linear", static_cast<int>(FogMode::Linear)},
                                                    {"exponential", static_cast<int>(FogMode::Exponential)},
                                                    {"exponentialSquared", static_cast<int>(FogMode::ExponentialSquared)}}));
}

void RenderSettings::SetFogDistances(float start, float end) {
    _current.fogStartDistance = std::max(0.0f, start);
    // Uses the start already clamped above: SetFogDistances(50, 20) gives 50 and about 50.001.
    _current.fogEndDistance = std::max(end, _current.fogStartDistance + 1e-3f);
}

// Uses the same three formulas as the mesh fragment shader, so change both together.
float RenderSettings::FogFactor(const Values& v, float distance) {
    if (!v.fog) return 1.0f;
    float f = 1.0f;
    switch (v.fogMode) {
        // From 0 to 300, a distance of 75 gives 0.75. Before the start this exceeds 1 and past the
        // end it is negative, hence the clamp below.
        case FogMode::Linear: f = (v.fogEndDistance - distance) / (v.fogEndDistance - v.fogStartDistance); break;
        case FogMode::Exponential: f = std::exp(-v.fogDensity * distance); break;
        case FogMode::ExponentialSquared: {
            float d = v.fogDensity * distance;
            // At density 0.01 and distance 50 this gives exp(-0.25), about 0.78, against 0.61 for
            // the plain exponential.
            f = std::exp(-d * d);
            break;
        }
    }
    return math::Clamp01(f);
}

void RenderSettings::Reflect(Reflector& r) {
    r.Field("fog", _values.fog);
    r.Field("fogColor", _values.fogColor);
    r.Field("fogMode", _values.fogMode);
    r.Field("fogDensity", _values.fogDensity);
    r.Field("fogStartDistance", _values.fogStartDistance);
    r.Field("fogEndDistance", _values.fogEndDistance);
    r.Field("ambientLight", _values.ambientLight);
    r.Check(_values.fogDensity >= 0, "fogDensity", "the fog density must not be negative");
    r.Check(_values.fogStartDistance >= 0, "fogStartDistance", "the fog start distance must not be negative");
    // Equal distances are refused too, as linear fog divides by their difference.
    r.Check(_values.fogEndDistance > _values.fogStartDistance, "fogEndDistance",
            "the fog must end beyond where it starts");
}

void RenderSettings::Reset() { _current = Values{}; }

// Replaces the whole set, so nothing an earlier scene or code had set remains.
void RenderSettings::Awake() { _current = _values; }

}  // namespace salto
