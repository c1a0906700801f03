#pragma once
// A state machine of clips driven by named integer and boolean parameters.
//
// Controller JSON:
//   { "parameters": [ { "name": "Flip", "type": "int", "default": 0 },
//                     { "name": "LandingTransition", "type": "bool", "default": false } ],
//     "defaultState": "Stay",                    optional; default: the first state
//     "states": [ { "name": "Stay",
//                   "clip": "animation/stay.json" | { inline clip, see AnimationClip.h },
//                   "speed": 1, "loop": true } ],   speed >= 0, default 1; loop default false
//     "transitions": [
//       { "from": "Stay" | "*",                  "*" is any state
//         "to": "Crouch",
//         "conditions": [ { "parameter": "JumpPrepareStep", "mode": "Equals", "value": 1 },
//                         { "parameter": "LandingTransition", "mode": "True" } ],
//         "duration": 0.1,                       blend seconds, default 0
//         "exitTime": 0.9 } ] }                  optional; normalised time of the source state
// Condition modes: Equals, NotEquals, Greater, Less (int parameters, "value" required), True,
// False (bool parameters). A transition fires when all its conditions hold and, with an exit time,
// the source state has reached it; it needs at least one of the two. Any-state transitions are
// tried first, then the current state's, in file order; an any-state transition never fires into
// the state that is already playing.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/assets/AssetDatabase.h"

namespace salto {

enum class AnimatorParameterType : std::uint8_t { Int, Bool };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Int;
    int defaultValue = 0;  // booleans as 0 or 1
};

enum class AnimatorConditionMode : std::uint8_t { Equals, NotEquals, Greater, Less, True, False };

struct AnimatorCondition {
    int parameter = 0;  // index into parameters()
    AnimatorConditionMode mode = AnimatorConditionMode::Equals;
    int value = 0;

    bool Holds(int parameterValue) const;
};

struct AnimatorTransition {
    static constexpr int ANY_STATE = -1;
    int from = ANY_STATE;  // state index or ANY_STATE
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    float duration = 0;
    bool hasExitTime = false;
    float exitTime = 0;
};

// A property some clip of the controller writes; each animator resolves these once to its objects.
struct AnimatorBinding {
    std::string path;
    AnimatedProperty property = AnimatedProperty::LocalRotation;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // may be null: an empty state writes nothing
    float speed = 1;
    bool loop = false;
    std::vector<int> trackBindings;  // per clip track: index into bindings()
    std::vector<int> transitions;    // indices into transitions(), in file order
};

class AnimatorController {
public:
    // Reads a controller; clip paths load through db. Throws ContentError naming file and field.
    static std::shared_ptr<AnimatorController> Parse(const nlohmann::json& j, const std::string& file,
                                                     AssetDatabase* db);

    const std::string& name() const { return _name; }
    const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
    const std::vector<AnimatorState>& states() const { return _states; }
    const std::vector<AnimatorTransition>& transitions() const { return _transitions; }
    const std::vector<int>& anyStateTransitions() const { return _anyStateTransitions; }
    const std::vector<AnimatorBinding>& bindings() const { return _bindings; }
    int defaultState() const { return _defaultState; }

    int FindState(std::string_view name) const;      // -1 when absent
    int FindParameter(std::string_view name) const;  // -1 when absent

private:
    std::string _name;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<int> _anyStateTransitions;
    std::vector<AnimatorBinding> _bindings;
    int _defaultState = 0;
};

template <>
struct AssetLoader<AnimatorController> {
    static std::shared_ptr<AnimatorController> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
