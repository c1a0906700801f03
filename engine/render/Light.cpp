/*
 * Connects the light component to content files and keeps the list the main light is picked from.
 * Reflect fills and checks the fields; OnEnable and OnDisable add and remove the light in _all,
 * whose order of enabling decides what main returns.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/NamedEnum.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Light);

void FieldCodec<LightShadows>::Read(LoadContext& ctx, const nlohmann::json& j, LightShadows& v) {
    v = static_cast<LightShadows>(detail::ReadNamedEnum(ctx, j,
                                                        {{"none", static_cast<int>(LightShadows::None)},
                                                         {"hard", static_cast<int>(LightShadows::Hard)},
                                                         {"soft", static_cast<int>(LightShadows::Soft)}}));
}

Vector3 Light::direction() const { return transform()->forward(); }

// With A enabled before B, A is returned; disabling A makes B the main light, and enabling A again
// puts it behind B. Null when no light is enabled.
Light* Light::main() { return _all.empty() ? nullptr : _all.front(); }

void Light::Reflect(Reflector& r) {
    r.Field("color", _color);
    r.Field("intensity", _intensity);
    r.Field("shadows", _shadows);
    r.Field("shadowStrength", _shadowStrength);
    r.Field("shadowDistance", _shadowDistance);
    r.Field("shadowBias", _shadowBias);
    r.Check(_intensity >= 0, "intensity", "the intensity must not be negative");
    r.Check(_shadowStrength >= 0 && _shadowStrength <= 1, "shadowStrength", "the shadow strength lies between 0 and 1");
    r.Check(_shadowDistance > 0, "shadowDistance", "the shadow distance must be positive");
    r.Check(_shadowBias >= 0, "shadowBias", "the shadow bias must not be negative");
}

// The search keeps a light from being listed twice if it is enabled again.
void Light::OnEnable() {
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void Light::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

}  // namespace salto
