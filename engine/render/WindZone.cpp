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

Vector3 WindZone::SwayOffset(const WindFrame& wind, const Vector3& point, float weight) {
    if (!wind.active || weight <= 0) return Vector3(0);
    // Kept in step with Sway() in the renderer's mesh shaders: a steady lean, gusts and a faster
    // flutter, out of phase from place to place.
    const float phase = point.x * PHASE_PER_METRE_X + point.z * PHASE_PER_METRE_Z;
    const float t = GustAngle(wind);
    const float gusts = wind.strength * (LEAN + GUST * std::sin(t + phase));
    const float flutter = wind.turbulence * FLUTTER * std::sin(t * FLUTTER_RATE + phase * FLUTTER_PHASE);
    return wind.direction * ((gusts + flutter) * weight * BEND_PER_METRE * std::max(point.y, 0.0f));
}

float WindZone::GustAngle(const WindFrame& wind) { return wind.time * wind.frequency * (2.0f * math::PI); }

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
