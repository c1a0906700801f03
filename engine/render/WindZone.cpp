/*
 * Keeps the list of enabled wind zones and turns the first of them into a snapshot for the frame.
 * FrameOf copies the zone's values and the game time into a WindFrame, and the sway, angle and
 * limit functions work from that snapshot without going back to the zone.
 */
#include "engine/render/WindZone.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(WindZone);

WindZone* WindZone::main() { return _all.empty() ? nullptr : _all.front(); }

WindFrame WindZone::Current() { return FrameOf(main()); }

WindFrame WindZone::FrameOf(const WindZone* zone) {
    WindFrame w;
    if (!zone) return w;
    w.active = true;
    w.direction = zone->transform()->forward();
    w.strength = zone->windMain;
    w.turbulence = zone->windTurbulence;
    w.frequency = zone->windPulseFrequency;
    w.time = Time::time();
    return w;
}

Vector3 WindZone::SwayOffset(const WindFrame& wind, const Vector3& root, float height, float weight) {
    if (!wind.active || weight <= 0 || height <= 0) return Vector3(0);
    // Kept in step with Sway() in the renderer's shaders: a steady lean, gusts and a faster flutter,
    // out of phase from plant to plant.
    const float phase = SwayPhase(root);
    // At strength 1 this swings between 0.2 and 1.0, so gusts alone never bend a plant against the
    // wind.
    const float gusts = wind.strength * (LEAN + GUST * std::sin(GustAngle(wind) + phase));
    const float flutter = wind.turbulence * FLUTTER * std::sin(FlutterAngle(wind) + phase * FLUTTER_PHASE);
    return wind.direction * ((gusts + flutter) * weight * height * BEND_PER_METRE);
}

// The point's y serves as its height, so points at or below y = 0 stay still.
Vector3 WindZone::SwayOffset(const WindFrame& wind, const Vector3& point, float weight) {
    return SwayOffset(wind, Vector3(point.x, 0, point.z), point.y, weight);
}

Vector3 WindZone::PlantRoot(const Transform& surface, float localBottom) {
    const Transform* root = localBottom < 0 && surface.parent() ? surface.parent() : &surface;
    return root->position();
}

float WindZone::SwayPhase(const Vector3& root) { return root.x * PHASE_PER_METRE_X + root.z * PHASE_PER_METRE_Z; }

namespace {

// Drops whole turns while still in double and only then narrows to float: 1000.25 turns becomes a
// quarter turn.
float TurnAngle(double turns) { return static_cast<float>((turns - std::floor(turns)) * (2.0 * math::PI)); }

}  // namespace

float WindZone::GustAngle(const WindFrame& wind) {
    return TurnAngle(wind.time * static_cast<double>(wind.frequency));
}

float WindZone::FlutterAngle(const WindFrame& wind) {
    // Wraps its own count of turns; multiplying the wrapped gust angle by 2.7 would make the
    // flutter jump at each gust's turn.
    return TurnAngle(wind.time * static_cast<double>(wind.frequency) * FLUTTER_RATE);
}

float WindZone::MaxSway(const WindFrame& wind, float bend) {
    if (!wind.active) return 0;
    return (wind.strength * (LEAN + GUST) + wind.turbulence * FLUTTER) * bend * BEND_PER_METRE;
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

// Keeps the order of the rest, so the zone enabled next becomes the main one when the front
// leaves.
void WindZone::OnDisable() { _all.erase(std::remove(_all.begin(), _all.end(), this), _all.end()); }

}  // namespace salto
