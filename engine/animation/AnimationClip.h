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

    // Where clip time t falls among the keys: `key` is the key whose value holds there (before the
    // first key, after the last), or the key after t with `inside` set. Tracks with the same key
    // times share it, so it is found once for all of them.
    struct Span {
        std::uint32_t key = 0;
        bool inside = false;
        float fraction = 0;  // between key - 1 and key
    };
    Span Locate(float t) const;

    // Value at clip time t. Allocation-free.
    Vector4 Sample(float t) const;
    // The same value into `value`; returns the index of the key whose value it is as it stands
    // (before the first key, after the last, a held active flag), or -1 for a value between two keys.
    int Sample(float t, Vector4& value) const { return SampleAt(Locate(t), value); }
    // The same from a span located on this track or on one with the same key times.
    int SampleAt(const Span& span, Vector4& value) const;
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
    // The same tracks, those with the same key times next to each other (a burst's pieces share
    // theirs), and each track's key-times group: a span located for one serves the next alike.
    const std::vector<std::uint32_t>& varyingTracksByKeyTimes() const { return _varyingByKeyTimes; }
    std::uint32_t keyTimesGroup(std::size_t track) const { return _keyTimesGroup[track]; }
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
    std::vector<std::uint32_t> _varyingByKeyTimes;
    std::vector<std::uint32_t> _keyTimesGroup;
    // All rotation tracks' keys one after another; _keyRotationStart[track] is where a track's begin.
    std::vector<Quaternion> _keyRotations;
    std::vector<std::size_t> _keyRotationStart;
};

// Inline, and written into the caller's value: the animator calls them for every keyed property
// every frame.
inline AnimationTrack::Span AnimationTrack::Locate(float t) const {
    if (t <= keys.front().time) return {};
    if (t >= keys.back().time) return {static_cast<std::uint32_t>(keys.size() - 1)};
    // First key after t; t lies strictly inside (prev.time, next.time].
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimationKey& k) { return v < k.time; });
    const AnimationKey& b = *it;
    const AnimationKey& a = *(it - 1);
    return {static_cast<std::uint32_t>(it - keys.begin()), true, (t - a.time) / (b.time - a.time)};
}

inline int AnimationTrack::SampleAt(const Span& span, Vector4& value) const {
    if (!span.inside) {
        value = keys[span.key].value;
        return static_cast<int>(span.key);
    }
    const AnimationKey& b = keys[span.key];
    const AnimationKey& a = keys[span.key - 1];
    if (property == AnimatedProperty::Active) {
        value = a.value;
        return static_cast<int>(span.key) - 1;
    }
    value = a.value + (b.value - a.value) * span.fraction;
    return -1;
}

template <>
struct AssetLoader<AnimationClip> {
    static std::shared_ptr<AnimationClip> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
