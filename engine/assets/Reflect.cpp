/*
 * Turns JSON values into C++ fields and reports bad content with the file, object, component and
 * field at fault. A Reflector in Read mode hands each field to its codec, and the codecs for
 * vectors, rotations, colours, references and bindings end up in the detail functions here.
 * LoadContext is the state they share: its fieldStack names the place for errors, and its fixups
 * collect work that needs the finished object tree. References and bindings are therefore read in
 * two steps, a shape check now and a lookup later, and the loader must run the fixups once its
 * objects exist.
 */
#include "engine/assets/Reflect.h"

#include <cstdio>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace salto {

// Joins whatever is known of the current place. Index entries attach without a dot, so a
// fieldStack of "targets", "[2]", "pos" prints as field 'targets[2].pos'.
std::string LoadContext::Where() const {
    std::string w = file;
    if (!objectPath.empty()) w += ": object '" + objectPath + "'";
    if (!component.empty()) w += ", component '" + component + "'";
    if (!fieldStack.empty()) {
        std::string f;
        for (auto& s : fieldStack) {
            if (!f.empty() && s[0] != '[') f += ".";
            f += s;
        }
        w += ", field '" + f + "'";
    }
    return w;
}

// Always throws, so callers may push a field name just before it without popping: the load is
// abandoned and the stack is not used for further reading.
void LoadContext::Fail(const std::string& what) const { throw ContentError(Where() + ": " + what); }

// Keys in ignoreKeys count as consumed from the start, so CheckUnknown accepts keys the caller
// handles itself. The context and the JSON object are kept by pointer and must outlive the
// Reflector.
Reflector::Reflector(LoadContext& ctx, const nlohmann::json& obj, std::set<std::string> ignoreKeys)
    : _mode(Mode::Read), _ctx(&ctx), _obj(&obj), _consumed(std::move(ignoreKeys)) {}

// In this mode Visit returns at once, so running a component's Reflect touches no field and only
// Operation calls are compared with the name.
Reflector::Reflector(const std::string& operationName) : _mode(Mode::FindOperation), _opName(operationName) {}

Reflector::Reflector() : _mode(Mode::ListFields) {}

// Call it after Reflect has visited every field; a key whose field has not been visited yet would
// be reported as unknown.
void Reflector::CheckUnknown() {
    if (_mode != Mode::Read) return;
    for (auto it = _obj->begin(); it != _obj->end(); ++it) {
        if (_consumed.count(it.key())) continue;
        _ctx->fieldStack.push_back(it.key());
        _ctx->Fail("unknown field");
    }
}

// Does nothing outside Read mode, because lookup and listing passes run the same Reflect on values
// that were not just loaded.
void Reflector::Check(bool ok, const char* name, const std::string& what) {
    if (ok || _mode != Mode::Read) return;
    _ctx->fieldStack.push_back(name);
    _ctx->Fail(what);
}

// Cleared first, so a null reference leaves nullptr. The lambda keeps a reference to v, whose
// storage must not move before the fixups run.
void FieldCodec<Transform*>::Read(LoadContext& ctx, const nlohmann::json& j, Transform*& v) {
    v = nullptr;
    detail::ReadObjectRef(ctx, j, [&v](Object* o) { v = &o->transform(); });
}

namespace detail {

// Wording for "found ..." in error messages. Signed and unsigned integers both reach the default
// case and read as "a number".
std::string TypeOf(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a boolean";
        case nlohmann::json::value_t::string: return "a string";
        case nlohmann::json::value_t::array: return "a list";
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::number_float: return "a number";
        default: return "a number";
    }
}

// Queues the lookup instead of doing it, since the object named may not have been built yet. On
// null, assign is never called and the target keeps what the caller put there. A bare string is
// accepted as well as {"ref": "path"}, which may hold no other key.
void ReadObjectRef(LoadContext& ctx, const nlohmann::json& j, std::function<void(Object*)> assign) {
    if (j.is_null()) return;  // explicitly empty
    std::string path;
    if (j.is_string()) {
        path = j.get<std::string>();
    } else if (j.is_object() && j.contains("ref") && j["ref"].is_string() && j.size() == 1) {
        path = j["ref"].get<std::string>();
    } else {
        ctx.Fail("expected a reference {\"ref\": \"path\"}, found " + TypeOf(j));
    }
    // Place and scope are captured by value because both will have moved on when the fixup runs.
    // The context itself is captured by pointer, so resolve can still be set after reading.
    std::string where = ctx.Where();
    LoadContext* c = &ctx;
    Object* scope = ctx.scope;
    ctx.fixups.push_back([c, scope, path, where, assign = std::move(assign)] {
        Object* o = nullptr;
        // With a scope, "Arm/Hand" is searched below it and "." is the scope itself, while "/A/B"
        // leaves it and asks resolve for "A/B". Without a scope, plain paths go to resolve too.
        if (!path.empty() && path[0] == '/') {
            o = c->resolve ? c->resolve(path.substr(1)) : nullptr;
        } else if (scope) {
            if (path == ".") {
                o = scope;
            } else if (Transform* t = scope->transform().Find(path)) {
                o = t->gameObject();
            }
        } else {
            o = c->resolve ? c->resolve(path) : nullptr;
        }
        if (!o) throw ContentError(where + ": reference '" + path + "' resolves to nothing");
        assign(o);
    });
}

Component* FindComponentOf(Object* o, const std::function<Component*(Object*)>& getter) { return getter(o); }

void FailRange(LoadContext& ctx, const std::string& what, const std::string& min, const std::string& max) {
    ctx.Fail(what + " does not fit this field (" + min + " to " + max + ")");
}

// Writes n floats in a row from out, so callers pass the address of the first component of a
// contiguous vector. The length must match exactly; elements before a bad one have already been
// written when it fails.
void ReadVector(LoadContext& ctx, const nlohmann::json& j, float* out, int n, bool) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        ctx.Fail("expected a list of " + std::to_string(n) + " numbers, found " + TypeOf(j));
    for (int i = 0; i < n; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) ctx.Fail("expected numbers in the list");
        ctx.fieldStack.push_back(IndexLabel(static_cast<std::size_t>(i)));
        out[i] = ReadReal<float>(ctx, j[static_cast<std::size_t>(i)]);
        ctx.fieldStack.pop_back();
    }
}

// The length picks the form: three numbers are Euler degrees, four are a quaternion.
Quaternion ReadRotation(LoadContext& ctx, const nlohmann::json& j) {
    if (j.is_array() && j.size() == 3) {
        Vector3 e;
        ReadVector(ctx, j, &e.x, 3, false);
        return math::Euler(e);
    }
    if (j.is_array() && j.size() == 4) {
        float q[4];
        ReadVector(ctx, j, q, 4, false);
        // The file order is x, y, z, w but the constructor takes w first, hence q[3] in front.
        // Normalizing lets content give rounded components and still yields a unit rotation.
        return glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
    }
    ctx.Fail("expected Euler degrees [x, y, z] or a quaternion [x, y, z, w], found " + TypeOf(j));
}

// Value of one hex digit in either case, or -1 for any other character.
static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void ReadColor(LoadContext& ctx, const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1 and stays there for the six-digit form.
            float v[4] = {1, 1, 1, 1};
            bool ok = true;
            // Each step reads the two digits at i + 1 and i + 2 into channel i / 2. For "#ff8000",
            // i = 2 reads "80", giving 128 / 255, about 0.502, in v[1]. A bad digit only clears
            // ok, so the error below can quote the whole string.
            for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = Hex(s[i + 1]), lo = i + 2 < s.size() ? Hex(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) ok = false;
                v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                c = {v[0], v[1], v[2], v[3]};
                return;
            }
        }
        ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        float v[4] = {1, 1, 1, 1};
        ReadVector(ctx, j, v, static_cast<int>(j.size()), false);
        c = {v[0], v[1], v[2], v[3]};
        return;
    }
    ctx.Fail("expected a colour [r, g, b, a] or \"#rrggbb\", found " + TypeOf(j));
}

// Checks the binding's shape and stores its operation and argument at once; target and call stay
// unset until the queued fixup runs. b must keep its address until then.
void ReadBinding(LoadContext& ctx, const nlohmann::json& j, Binding& b) {
    if (!j.is_object() || !j.contains("target") || !j.contains("component") || !j.contains("op"))
        ctx.Fail("expected a binding {\"target\", \"component\", \"op\"[, \"int\" | \"bool\"]}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        if (k != "target" && k != "component" && k != "op" && k != "int" && k != "bool")
            ctx.Fail("unknown key '" + k + "' in binding");
    }
    if (!j["component"].is_string() || !j["op"].is_string() || !j["target"].is_string())
        ctx.Fail("binding target, component and op must be strings");
    std::string compName = j["component"].get<std::string>();
    b.operation = j["op"].get<std::string>();
    if (j.contains("int")) {
        if (!j["int"].is_number_integer()) ctx.Fail("binding argument 'int' must be an integer");
        b.arg = Binding::Arg::Int;
        ctx.fieldStack.push_back("int");
        b.intArg = ReadInteger<int>(ctx, j["int"]);
        ctx.fieldStack.pop_back();
    } else if (j.contains("bool")) {
        if (!j["bool"].is_boolean()) ctx.Fail("binding argument 'bool' must be true or false");
        b.arg = Binding::Arg::Bool;
        b.boolArg = j["bool"].get<bool>();
    }
    std::string where = ctx.Where();
    Binding* bp = &b;
    ReadObjectRef(ctx, j["target"], [bp, compName, where](Object* o) {
        Component* target = nullptr;
        // With several components of the same type, the first one on the object is bound.
        for (auto& c : o->components())
            if (ComponentRegistry::NameOf(*c) == compName) {
                target = c.get();
                break;
            }
        if (!target) throw ContentError(where + ": object '" + o->path() + "' has no component '" + compName + "'");
        // Runs the component's own Reflect as a search, so exactly the operations it registers
        // there can be bound.
        Reflector finder(bp->operation);
        target->Reflect(finder);
        if (!finder.found())
            throw ContentError(where + ": component '" + compName + "' has no operation '" + bp->operation + "'");
        // The argument kind must match the registered signature: an operation taking an int cannot
        // be bound without "int", nor a plain one with it.
        if (finder.foundArg() != bp->arg)
            throw ContentError(where + ": operation '" + bp->operation + "' takes a different argument");
        bp->target = target;
        // The callables are copied out of finder, which dies with this lambda, and the argument is
        // captured by value. Each call still points at the component, so it is valid only while
        // that component lives.
        switch (bp->arg) {
            case Binding::Arg::None: bp->call = finder.opNoArg(); break;
            case Binding::Arg::Int: {
                auto f = finder.opInt();
                int v = bp->intArg;
                bp->call = [f, v] { f(v); };
                break;
            }
            case Binding::Arg::Bool: {
                auto f = finder.opBool();
                bool v = bp->boolArg;
                bp->call = [f, v] { f(v); };
                break;
            }
        }
    });
}

}  // namespace detail
}  // namespace salto
