#pragma once
// Keyframed tracks on objects below an animator, addressed by path.
//
// Clip JSON (its own file, or inline in a controller state):
//   { "length": 1.0,                       optional; default: the last key time of any track
//     "tracks": [
//       { "path": "Hips/Spine",            relative to the animator's object; "" or "." is itself
//         "property": "localRotation",     localRotation (Euler degrees [x, y, z]), localPosition,
//                                          localScale ([x, y, z]), color ([r, g, b(, a)] or
//                                          "#rrggbb(aa)"), active (true / false)
//         "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [90, 0, 0] } ] } ] }
// Keys are in increasing time order. Values between keys are linear (Euler angles per component,
// so a key pair 0 -> 360 is a full turn); the active flag holds each key until the next one.
// Before the first key a track holds its first value, after the last its last value.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/math/Math.h"

namespace salto {

struct LoadContext;

enum class AnimatedProperty : std::uint8_t { LocalRotation, LocalPosition, LocalScale, Color, Active };

// The name a property has in content ("localRotation", ...).
const char* AnimatedPropertyName(AnimatedProperty p);

struct AnimationKey {
    float time = 0;
    Vector4 value{0};  // xyz for vectors and Euler degrees, rgba for colours, x = 0 or 1 for active
};

struct AnimationTrack {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalRotation;
    std::vector<AnimationKey> keys;  // never empty

    // Value at clip time t. Allocation-free.
    Vector4 Sample(float t) const;
    // The same value into `value`; returns the index of the key whose value it is as it stands
    // (before the first key, after the last, a held active flag), or -1 for a value between two keys.
    int Sample(float t, Vector4& value) const;
};

class AnimationClip {
public:
    AnimationClip() = default;
    // Keys must be sorted, every track non-empty and no two tracks on the same path and property;
    // length < 0 means "the last key time".
    AnimationClip(std::string name, std::vector<AnimationTrack> tracks, float length = -1);

    // Reads a clip from JSON; errors go through ctx (file and field named).
    static std::shared_ptr<AnimationClip> Parse(LoadContext& ctx, const nlohmann::json& j, std::string name);

    const std::string& name() const { return _name; }
    float length() const { return _length; }
    const std::vector<AnimationTrack>& tracks() const { return _tracks; }

    // The tracks whose value changes with time. The others give one value throughout (one key,
    // or keys all alike), so a state sampled again at another time need not read them.
    const std::vector<std::uint32_t>& varyingTracks() const { return _varying; }
    // A rotation track's key as a quaternion, made once at load from its Euler angles, so a pose
    // that rests on a key is not turned into a quaternion every time it is sampled.
    const Quaternion& keyRotation(std::size_t track, int key) const {
        return _keyRotations[_keyRotationStart[track] + static_cast<std::size_t>(key)];
    }

private:
    void Prepare();

    std::string _name;
    std::vector<AnimationTrack> _tracks;
    float _length = 0;
    std::vector<std::uint32_t> _varying;
    // All rotation tracks' keys one after another; _keyRotationStart[track] is where a track's begin.
    std::vector<Quaternion> _keyRotations;
    std::vector<std::size_t> _keyRotationStart;
};

// Inline, and written into the caller's value: the animator calls it for every keyed property
// every frame.
inline int AnimationTrack::Sample(float t, Vector4& value) const {
    const AnimationKey& first = keys.front();
    const AnimationKey& last = keys.back();
    if (t <= first.time) {
        value = first.value;
        return 0;
    }
    if (t >= last.time) {
        value = last.value;
        return static_cast<int>(keys.size()) - 1;
    }
    // First key after t; t lies strictly inside (prev.time, next.time].
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    if (property == AnimatedProperty::Active) {
        value = a.value;
        return static_cast<int>(it - keys.begin()) - 1;
    }
    float f = (t - a.time) / (b.time - a.time);
    value = a.value + (b.value - a.value) * f;
    return -1;
}

template <>
struct AssetLoader<AnimationClip> {
    static std::shared_ptr<AnimationClip> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
