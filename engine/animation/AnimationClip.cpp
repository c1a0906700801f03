/*
 * Turns JSON into animation clips and works out in advance what sampling them needs. A load runs
 * from the asset loader through Parse, which reads and checks one track at a time, to the
 * constructor, which settles the length and then calls Prepare. The checks report through
 * ctx.Fail, and the code after them relies on it not returning. Prepare's tables refer to tracks
 * by their index in _tracks, so they hold only while the tracks stay as they were; a change calls
 * for another Prepare.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/assets/JsonFields.h"

namespace salto {

namespace {

using json_fields::CheckKeys;
using json_fields::Index;
using FieldScope = json_fields::Scope;

// Compares with AnimatedPropertyName, so reading and naming share one spelling. A new property has
// to be added to this list as well as to the switches in ReadValue and AnimatedPropertyName. On
// false, out is untouched.
bool ParseProperty(std::string_view s, AnimatedProperty& out) {
    for (auto p : {AnimatedProperty::LocalRotation, AnimatedProperty::LocalPosition, AnimatedProperty::LocalScale,
                   AnimatedProperty::Color, AnimatedProperty::Active})
        if (s == AnimatedPropertyName(p)) {
            out = p;
            return true;
        }
    return false;
}

// Every kind of value is packed into four floats so that all keys have one type. Rotations are
// still Euler angles here; Prepare converts them.
Vector4 ReadValue(LoadContext& ctx, const nlohmann::json& j, AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::LocalRotation:
        case AnimatedProperty::LocalPosition:
        case AnimatedProperty::LocalScale: {
            Vector3 v;
            // Writes three floats starting at x, which relies on x, y and z lying next to each
            // other in Vector3.
            detail::ReadVector(ctx, j, &v.x, 3, false);
            return {v, 0};
        }
        case AnimatedProperty::Color: {
            Color c;
            detail::ReadColor(ctx, j, c);
            return {c.r, c.g, c.b, c.a};
        }
        case AnimatedProperty::Active: {
            bool b = false;
            FieldCodec<bool>::Read(ctx, j, b);
            // A switch is kept as a number in x: true becomes (1, 0, 0, 0).
            return {b ? 1.0f : 0.0f, 0, 0, 0};
        }
    }
    return {};
}

// The property is read before the keys, whatever their order in the JSON, because it decides how
// each key's value is read. The inner braces end each FieldScope, so a later error is not reported
// under the previous field's name.
AnimationTrack ReadTrack(LoadContext& ctx, const nlohmann::json& j) {
    if (!j.is_object()) ctx.Fail("expected a track object, found " + detail::TypeOf(j));
    CheckKeys(ctx, j, {"path", "property", "keys"});
    AnimationTrack track;
    {
        const nlohmann::json& pj = json_fields::Required(ctx, j, "path");
        FieldScope f(ctx, "path");
        FieldCodec<std::string>::Read(ctx, pj, track.path);
        // Both spellings end up as the empty path, so Parse also catches "." and "" as duplicates
        // of each other.
        if (track.path == ".") track.path.clear();
    }
    {
        const nlohmann::json& pj = json_fields::Required(ctx, j, "property");
        FieldScope f(ctx, "property");
        std::string name;
        FieldCodec<std::string>::Read(ctx, pj, name);
        if (!ParseProperty(name, track.property))
            ctx.Fail("unknown property '" + name + "' (expected localRotation, localPosition, localScale, color or active)");
    }
    const nlohmann::json& keys = json_fields::Required(ctx, j, "keys");
    FieldScope f(ctx, "keys");
    if (!keys.is_array() || keys.empty()) ctx.Fail("expected a non-empty list of keys");
    track.keys.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        FieldScope fi(ctx, Index(i));
        const nlohmann::json& k = keys[i];
        if (!k.is_object()) ctx.Fail("expected a key {\"time\", \"value\"}, found " + detail::TypeOf(k));
        CheckKeys(ctx, k, {"time", "value"});
        AnimationKey key;
        {
            const nlohmann::json& tj = json_fields::Required(ctx, k, "time");
            FieldScope ft(ctx, "time");
            FieldCodec<float>::Read(ctx, tj, key.time);
            if (key.time < 0) ctx.Fail("key times cannot be negative");
            // Equal times are allowed: 0, 0.5, 0.5, 1 passes, while 0, 0.5, 0.4 fails. The
            // constructor depends on this order when it takes the last key as the latest.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                ctx.Fail("keys must be in time order");
        }
        {
            const nlohmann::json& v = json_fields::Required(ctx, k, "value");
            FieldScope fv(ctx, "value");
            key.value = ReadValue(ctx, v, track.property);
        }
        track.keys.push_back(key);
    }
    return track;
}

}  // namespace

// These strings are also the spellings accepted in clip files, so changing one makes existing
// files fail to load.
const char* AnimatedPropertyName(AnimatedProperty p) {
    switch (p) {
        case AnimatedProperty::LocalRotation: return "localRotation";
        case AnimatedProperty::LocalPosition: return "localPosition";
        case AnimatedProperty::LocalScale: return "localScale";
        case AnimatedProperty::Color: return "color";
        case AnimatedProperty::Active: return "active";
    }
    return "?";
}

Vector4 AnimationTrack::Sample(float t) const {
    Vector4 v;
    Sample(t, v);
    return v;
}

// A negative length means "work it out": the latest last key of all tracks, so tracks ending at
// 0.5 and 1.2 give 1.2, and no keys at all give 0. A length of zero or more is kept as given, even
// if keys lie beyond it.
AnimationClip::AnimationClip(std::string name, std::vector<AnimationTrack> tracks, float length)
    : _name(std::move(name)), _tracks(std::move(tracks)), _length(length) {
    if (_length < 0) {
        _length = 0;
        for (auto& t : _tracks)
            if (!t.keys.empty()) _length = std::max(_length, t.keys.back().time);
    }
    Prepare();
}

// Rebuilds every table from _tracks, clearing the old contents first, so it can be run again.
void AnimationClip::Prepare() {
    // Same bits, not merely ==: a still track must give exactly what sampling it would.
    auto still = [](const AnimationTrack& t) {
        // Infinite or NaN values count as changing even when all keys match, since blending two
        // equal infinities can give NaN. The bitwise comparison also tells 0 from -0.
        for (const AnimationKey& k : t.keys)
            if (!std::isfinite(k.value.x) || !std::isfinite(k.value.y) || !std::isfinite(k.value.z) ||
                !std::isfinite(k.value.w) || std::memcmp(&k.value, &t.keys.front().value, sizeof k.value) != 0)
                return false;
        return true;
    };
    // Times compared bit for bit too, so a shared span is exactly the one the track would find.
    auto sameTimes = [](const AnimationTrack& a, const AnimationTrack& b) {
        if (a.keys.size() != b.keys.size()) return false;
        for (std::size_t k = 0; k < a.keys.size(); ++k)
            if (std::memcmp(&a.keys[k].time, &b.keys[k].time, sizeof(float)) != 0) return false;
        return true;
    };
    _varying.clear();
    _keyRotations.clear();
    // One entry per track, including tracks that are not rotations, so both tables can be indexed
    // by track number.
    _keyRotationStart.assign(_tracks.size(), 0);
    _keyTimesGroup.assign(_tracks.size(), 0);
    std::vector<std::size_t> groupFirst;  // the first track of each group
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        const AnimationTrack& t = _tracks[i];
        // Looks for a group whose first track has the same key times; if none has, g ends at the
        // group count and the track opens a new group. Key times A, B, A give groups 0, 1, 0.
        std::size_t g = 0;
        while (g < groupFirst.size() && !sameTimes(_tracks[groupFirst[g]], t)) ++g;
        if (g == groupFirst.size()) groupFirst.push_back(i);
        _keyTimesGroup[i] = static_cast<std::uint32_t>(g);
        // still() is true for a track without keys, hence the separate test: such a track has no
        // first value to stand for it.
        if (t.keys.empty() || !still(t)) _varying.push_back(static_cast<std::uint32_t>(i));
        if (t.property != AnimatedProperty::LocalRotation) continue;
        // Rotations of all tracks lie end to end, key k of track i at _keyRotationStart[i] + k. A
        // rotation track of 3 keys, a position track and another rotation track get starts 0, 0
        // and 3; the middle 0 is only filler, so check the property first.
        _keyRotationStart[i] = _keyRotations.size();
        for (const AnimationKey& k : t.keys) _keyRotations.push_back(math::Euler(Vector3(k.value)));
    }
    _varyingByKeyTimes = _varying;
    // Puts tracks with the same key times side by side, so one search for the span can serve the
    // whole run. Being stable, it keeps track order within a group: tracks 0, 1, 2 in groups 0, 1,
    // 0 become 0, 2, 1.
    std::stable_sort(_varyingByKeyTimes.begin(), _varyingByKeyTimes.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return _keyTimesGroup[a] < _keyTimesGroup[b]; });
}

std::shared_ptr<AnimationClip> AnimationClip::Parse(LoadContext& ctx, const nlohmann::json& j, std::string name) {
    if (!j.is_object()) ctx.Fail("expected a clip object, found " + detail::TypeOf(j));
    CheckKeys(ctx, j, {"length", "tracks"});
    // Stands for "not given" and makes the constructor derive the length. It cannot be mistaken
    // for a value from the file, as negative ones are refused below.
    float length = -1;
    if (auto it = j.find("length"); it != j.end()) {
        FieldScope f(ctx, "length");
        FieldCodec<float>::Read(ctx, *it, length);
        if (length < 0) ctx.Fail("a clip length cannot be negative");
    }
    const nlohmann::json& tj = json_fields::Required(ctx, j, "tracks");
    FieldScope f(ctx, "tracks");
    if (!tj.is_array()) ctx.Fail("expected a list of tracks, found " + detail::TypeOf(tj));
    std::vector<AnimationTrack> tracks;
    tracks.reserve(tj.size());
    for (std::size_t i = 0; i < tj.size(); ++i) {
        FieldScope fi(ctx, Index(i));
        AnimationTrack t = ReadTrack(ctx, tj[i]);
        // Two tracks may share a path or a property but not both, or they would drive the same
        // value. Only earlier tracks are in the list at this point, so the message names the first
        // of the pair.
        for (std::size_t k = 0; k < tracks.size(); ++k)
            if (tracks[k].path == t.path && tracks[k].property == t.property)
                ctx.Fail("the same path and property as tracks[" + std::to_string(k) + "]");
        tracks.push_back(std::move(t));
    }
    return std::make_shared<AnimationClip>(std::move(name), std::move(tracks), length);
}

// The path serves both as the clip's name and as the file named in load errors.
std::shared_ptr<AnimationClip> AssetLoader<AnimationClip>::Load(AssetDatabase& db, const std::string& path) {
    const nlohmann::json& j = db.Json(path);
    LoadContext ctx;
    ctx.file = path;
    ctx.assets = &db;
    return AnimationClip::Parse(ctx, j, path);
}

}  // namespace salto
