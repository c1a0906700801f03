/*
 * Turns controller JSON into an AnimatorController whose names are resolved to indices, and tests
 * conditions against parameter values. Parse reads parameters and states before the default state
 * and transitions, because those look up names in the lists already built. A last pass over the
 * finished states gathers the bindings. One LoadContext runs through the whole read, and nested
 * scopes on it record where in the document a failure happened. A failure leaves Parse by
 * exception, so a half-built controller is not returned.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/assets/JsonFields.h"

namespace salto {

namespace {

using json_fields::CheckKeys;
using json_fields::Index;
using json_fields::Required;
using FieldScope = json_fields::Scope;

// Splits the modes by parameter type: these four compare integers, True and False test booleans.
// Parse requires the answer to match the parameter's type, so a mode added to the enum has to be
// placed here as well.
bool IsIntMode(AnimatorConditionMode m) {
    return m == AnimatorConditionMode::Equals || m == AnimatorConditionMode::NotEquals ||
           m == AnimatorConditionMode::Greater || m == AnimatorConditionMode::Less;
}

// Matches the exact, case-sensitive spelling. On false, m keeps its old value and the caller must
// report the error.
bool ParseMode(std::string_view s, AnimatorConditionMode& m) {
    static const std::pair<const char*, AnimatorConditionMode> names[] = {
        {"Equals", AnimatorConditionMode::Equals}, {"NotEquals", AnimatorConditionMode::NotEquals},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"True", AnimatorConditionMode::True},     {"False", AnimatorConditionMode::False}};
    for (auto& [n, v] : names)
        if (s == n) {
            m = v;
            return true;
        }
    return false;
}

// Returns a reference to the list inside j, or to a shared empty array when an optional member is
// absent, so callers can loop without a separate case. A member that is present but not a list
// fails even when it is optional.
const nlohmann::json& ListMember(LoadContext& ctx, const nlohmann::json& j, const char* name, bool required) {
    static const nlohmann::json empty = nlohmann::json::array();
    if (!required && !j.contains(name)) return empty;
    const nlohmann::json& l = Required(ctx, j, name);
    if (!l.is_array()) {
        // Callers open their own scope for this name only after the list is returned, so the
        // failure needs one here to name the field.
        FieldScope f(ctx, name);
        ctx.Fail("expected a list, found " + detail::TypeOf(l));
    }
    return l;
}

}  // namespace

// Applies mode to the parameter's current value v. Greater and Less are strict: with value 3, a v
// of 3 satisfies neither. True and False ignore value and count any nonzero v as true.
bool AnimatorCondition::Holds(int v) const {
    switch (mode) {
        case AnimatorConditionMode::Equals: return v == value;
        case AnimatorConditionMode::NotEquals: return v != value;
        case AnimatorConditionMode::Greater: return v > value;
        case AnimatorConditionMode::Less: return v < value;
        case AnimatorConditionMode::True: return v != 0;
        case AnimatorConditionMode::False: return v == 0;
    }
    return false;
}

int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(const nlohmann::json& j, const std::string& file,
                                                              AssetDatabase* db) {
    LoadContext ctx;
    ctx.file = file;
    ctx.assets = db;
    if (!j.is_object()) ctx.Fail("expected a controller object at the top level");
    CheckKeys(ctx, j, {"parameters", "defaultState", "states", "transitions"});
    auto c = std::make_shared<AnimatorController>();
    c->_name = file;

    const nlohmann::json& params = ListMember(ctx, j, "parameters", false);
    {
        FieldScope f(ctx, "parameters");
        for (std::size_t i = 0; i < params.size(); ++i) {
            FieldScope fi(ctx, Index(i));
            const nlohmann::json& pj = params[i];
            if (!pj.is_object()) ctx.Fail("expected a parameter object, found " + detail::TypeOf(pj));
            CheckKeys(ctx, pj, {"name", "type", "default"});
            AnimatorParameter p;
            json_fields::Read(ctx, pj, "name", p.name);
            // Checked before p is appended, so it cannot match itself. Conditions refer to
            // parameters by name, and a duplicate would be hidden behind the first.
            if (c->FindParameter(p.name) >= 0) ctx.Fail("a second parameter named '" + p.name + "'");
            std::string type;
            json_fields::Read(ctx, pj, "type", type);
            if (type == "int") {
                p.type = AnimatorParameterType::Int;
                json_fields::Optional(ctx, pj, "default", p.defaultValue);
            } else if (type == "bool") {
                p.type = AnimatorParameterType::Bool;
                bool b = false;
                json_fields::Optional(ctx, pj, "default", b);
                p.defaultValue = b ? 1 : 0;
            } else {
                FieldScope ft(ctx, "type");
                ctx.Fail("expected \"int\" or \"bool\", found \"" + type + "\"");
            }
            c->_parameters.push_back(std::move(p));
        }
    }

    const nlohmann::json& states = ListMember(ctx, j, "states", true);
    {
        FieldScope f(ctx, "states");
        // Without a defaultState field _defaultState stays 0, which is a valid index only because
        // this check guarantees a first state.
        if (states.empty()) ctx.Fail("a controller needs at least one state");
        for (std::size_t i = 0; i < states.size(); ++i) {
            FieldScope fi(ctx, Index(i));
            const nlohmann::json& sj = states[i];
            if (!sj.is_object()) ctx.Fail("expected a state object, found " + detail::TypeOf(sj));
            CheckKeys(ctx, sj, {"name", "clip", "speed", "loop"});
            AnimatorState s;
            json_fields::Read(ctx, sj, "name", s.name);
            // "*" stands for any state in a transition's from field, so a state with that name
            // could not be addressed there.
            if (s.name.empty() || s.name == "*") {
                FieldScope fn(ctx, "name");
                ctx.Fail("a state name cannot be empty or \"*\"");
            }
            if (c->FindState(s.name) >= 0) ctx.Fail("a second state named '" + s.name + "'");
            if (json_fields::Optional(ctx, sj, "speed", s.speed) && s.speed < 0) {
                FieldScope fs(ctx, "speed");
                ctx.Fail("a state speed cannot be negative");
            }
            json_fields::Optional(ctx, sj, "loop", s.loop);
            // An absent or null clip leaves s.clip null, and the binding pass skips such a state.
            if (auto it = sj.find("clip"); it != sj.end() && !it->is_null()) {
                FieldScope fc(ctx, "clip");
                if (it->is_string()) {
                    std::string path = it->get<std::string>();
                    if (!db) ctx.Fail("no asset database to load '" + path + "'");
                    try {
                        s.clip = db->Load<AnimationClip>(path);
                    } catch (const ContentError& e) {
                        // Raised again through ctx so the message names this controller's field as
                        // well as the clip's own error.
                        ctx.Fail("cannot load '" + path + "': " + e.what());
                    }
                } else if (it->is_object()) {
                    // An inline clip has no path of its own, so it is labelled from the controller
                    // file and the state: "hero.json" and "Stay" give "hero.json#Stay".
                    s.clip = AnimationClip::Parse(ctx, *it, file + "#" + s.name);
                } else {
                    ctx.Fail("expected a clip path or an inline clip, found " + detail::TypeOf(*it));
                }
            }
            c->_states.push_back(std::move(s));
        }
    }

    if (auto it = j.find("defaultState"); it != j.end()) {
        FieldScope f(ctx, "defaultState");
        std::string name;
        FieldCodec<std::string>::Read(ctx, *it, name);
        c->_defaultState = c->FindState(name);
        if (c->_defaultState < 0) ctx.Fail("no state named '" + name + "'");
    }

    const nlohmann::json& transitions = ListMember(ctx, j, "transitions", false);
    {
        FieldScope f(ctx, "transitions");
        for (std::size_t i = 0; i < transitions.size(); ++i) {
            FieldScope fi(ctx, Index(i));
            const nlohmann::json& tj = transitions[i];
            if (!tj.is_object()) ctx.Fail("expected a transition object, found " + detail::TypeOf(tj));
            CheckKeys(ctx, tj, {"from", "to", "conditions", "duration", "exitTime"});
            AnimatorTransition t;
            std::string from, to;
            json_fields::Read(ctx, tj, "from", from);
            json_fields::Read(ctx, tj, "to", to);
            // FindState's -1 for a missing name has the same value as ANY_STATE, so "*" is handled
            // apart and a failed lookup must stop here; otherwise a misspelt source would become
            // an any-state transition.
            if (from == "*") {
                t.from = AnimatorTransition::ANY_STATE;
            } else if ((t.from = c->FindState(from)) < 0) {
                FieldScope ff(ctx, "from");
                ctx.Fail("no state named '" + from + "'");
            }
            if ((t.to = c->FindState(to)) < 0) {
                FieldScope ft(ctx, "to");
                ctx.Fail("no state named '" + to + "'");
            }
            if (json_fields::Optional(ctx, tj, "duration", t.duration) && t.duration < 0) {
                FieldScope fd(ctx, "duration");
                ctx.Fail("a blend duration cannot be negative");
            }
            // Presence is stored apart from the number, so an exitTime of 0 still counts as an
            // exit time while a missing one does not.
            t.hasExitTime = json_fields::Optional(ctx, tj, "exitTime", t.exitTime);
            if (t.hasExitTime && t.exitTime < 0) {
                FieldScope fe(ctx, "exitTime");
                ctx.Fail("an exit time cannot be negative");
            }
            const nlohmann::json& conds = ListMember(ctx, tj, "conditions", false);
            {
                FieldScope fc(ctx, "conditions");
                for (std::size_t k = 0; k < conds.size(); ++k) {
                    FieldScope fk(ctx, Index(k));
                    const nlohmann::json& cj = conds[k];
                    if (!cj.is_object()) ctx.Fail("expected a condition object, found " + detail::TypeOf(cj));
                    CheckKeys(ctx, cj, {"parameter", "mode", "value"});
                    AnimatorCondition cond;
                    std::string param, mode;
                    json_fields::Read(ctx, cj, "parameter", param);
                    cond.parameter = c->FindParameter(param);
                    if (cond.parameter < 0) {
                        FieldScope fp(ctx, "parameter");
                        ctx.Fail("no parameter named '" + param + "'");
                    }
                    json_fields::Read(ctx, cj, "mode", mode);
                    if (!ParseMode(mode, cond.mode)) {
                        FieldScope fm(ctx, "mode");
                        ctx.Fail("unknown mode '" + mode + "' (expected Equals, NotEquals, Greater, Less, True or False)");
                    }
                    bool isInt = c->_parameters[static_cast<std::size_t>(cond.parameter)].type == AnimatorParameterType::Int;
                    // Both sides must agree: Greater on an int parameter compares true with true
                    // and passes, while True on an int compares false with true and fails.
                    if (IsIntMode(cond.mode) != isInt) {
                        FieldScope fm(ctx, "mode");
                        ctx.Fail("mode '" + mode + "' does not apply to the " + (isInt ? "int" : "bool") + " parameter '" +
                                 param + "'");
                    }
                    if (isInt) {
                        json_fields::Read(ctx, cj, "value", cond.value);
                    } else if (cj.contains("value")) {
                        FieldScope fv(ctx, "value");
                        ctx.Fail("True and False take no value");
                    }
                    t.conditions.push_back(cond);
                }
            }
            // Tested after the loop, so an empty conditions list is treated like a missing one.
            // With neither part, the transition would have nothing to wait for.
            if (t.conditions.empty() && !t.hasExitTime) ctx.Fail("a transition needs conditions or an exit time");
            // The index t will have once appended, so it must be taken before the push_back below:
            // the third transition gets 2. Each transition is listed in one place, under any-state
            // or under its source state, and appending keeps file order.
            int index = static_cast<int>(c->_transitions.size());
            if (t.from == AnimatorTransition::ANY_STATE)
                c->_anyStateTransitions.push_back(index);
            else
                c->_states[static_cast<std::size_t>(t.from)].transitions.push_back(index);
            c->_transitions.push_back(std::move(t));
        }
    }

    // One binding per distinct (path, property) over all clips, so each animator resolves a target
    // once however many states key it.
    for (auto& s : c->_states) {
        if (!s.clip) continue;
        // trackBindings ends up parallel to the clip's tracks, entry i serving track i. If Stay
        // keys the rotation of Arm, and Crouch keys the rotation of Arm and then Leg, bindings
        // holds Arm and Leg, Stay gets 0, and Crouch gets 0 and 1.
        for (auto& track : s.clip->tracks()) {
            int found = -1;
            for (std::size_t b = 0; b < c->_bindings.size(); ++b)
                if (c->_bindings[b].path == track.path && c->_bindings[b].property == track.property) {
                    found = static_cast<int>(b);
                    break;
                }
            if (found < 0) {
                found = static_cast<int>(c->_bindings.size());
                c->_bindings.push_back({track.path, track.property});
            }
            s.trackBindings.push_back(found);
        }
    }
    return c;
}

// The JSON reference points into the database's map. Loading clips during Parse may add entries to
// that map, which leaves references to existing std::map elements valid.
std::shared_ptr<AnimatorController> AssetLoader<AnimatorController>::Load(AssetDatabase& db, const std::string& path) {
    return AnimatorController::Parse(db.Json(path), path, &db);
}

}  // namespace salto
