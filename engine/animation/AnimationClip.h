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
};

class AnimationClip {
public:
    AnimationClip() = default;
    // Keys must be sorted and every track non-empty; length < 0 means "the last key time".
    AnimationClip(std::string name, std::vector<AnimationTrack> tracks, float length = -1);

    // Reads a clip from JSON; errors go through ctx (file and field named).
    static std::shared_ptr<AnimationClip> Parse(LoadContext& ctx, const nlohmann::json& j, std::string name);

    const std::string& name() const { return _name; }
    float length() const { return _length; }
    const std::vector<AnimationTrack>& tracks() const { return _tracks; }

private:
    std::string _name;
    std::vector<AnimationTrack> _tracks;
    float _length = 0;
};

template <>
struct AssetLoader<AnimationClip> {
    static std::shared_ptr<AnimationClip> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
