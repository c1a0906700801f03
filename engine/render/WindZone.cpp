#include "engine/render/WindZone.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(WindZone);

WindZone* WindZone::main() { return _all.empty() ? nullptr : _all.front(); }

WindFrame WindZone::Current() {
    WindFrame w;
    WindZone* zone = main();
    if (!zone) return w;
    w.active = true;
    w.direction = zone->transform()->forward();
    w.strength = zone->windMain;
    w.turbulence = zone->windTurbulence;
    w.frequency = zone->windPulseFrequency;
    w.time = Time::time();
    return w;
}

Vector3 WindZone::SwayOffset(const WindFrame& wind, const Vector3& basePosition, float height, float weight) {
    if (!wind.active || weight <= 0) return Vector3(0);
    // Kept in step with the mesh shaders' Sway(): neighbours get different phases, so a row of
    // trees does not move as one; a steady lean plus gusts plus a faster flutter.
    const float phase = basePosition.x * 0.37f + basePosition.z * 0.23f;
    const float t = wind.time * wind.frequency * (2.0f * math::PI);
    const float gust = 0.6f + 0.4f * std::sin(t + phase);
    const float flutter = wind.turbulence * 0.3f * std::sin(t * 2.7f + phase * 1.7f);
    const float bend = wind.strength * gust + flutter;
    return wind.direction * (bend * weight * BEND_PER_METRE * std::max(height, 0.0f));
}

void WindZone::Reflect(Reflector& r) {
    r.Field("windMain", windMain);
    r.Field("windTurbulence", windTurbulence);
    r.Field("windPulseFrequency", windPulseFrequency);
    r.Check(windMain >= 0, "windMain", "the wind strength must not be negative");
    r.Check(windTurbulence >= 0, "windTurbulence", "the turbulence must not be negative");
    r.Check(windPulseFrequency >= 0, "windPulseFrequency", "the gust frequency must not be negative");
}

void WindZone::OnEnable() {
    if (std::find(_all.begin(), _all.end(), this) == _all.end()) _all.push_back(this);
}

void WindZone::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

}  // namespace salto
