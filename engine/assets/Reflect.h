#pragma once
// Reflection of serialized fields and bindable operations. Each component or data record lists its
// fields once:
//
//   void Reflect(Reflector& r) override {
//       r.Field("_jumpPower", _jumpPower);          // optional: absent keeps the C++ default
//       r.Required("_character", _character);       // must be present
//       r.Operation("JumpButtonTouchDown", this, &GameplayPage::JumpButtonTouchDown);
//   }
//
// Supported field types: bool, integers, float, double, std::string, enums (as integers),
// Vector2/3/4, Quaternion (Euler degrees [x, y, z] or [x, y, z, w]), Color ([r, g, b(, a)] or
// "#rrggbb(aa)"), std::vector / std::array of those, nested records with a Reflect member,
// Object* / Transform* / any Component* (references {"ref": "path"}), AssetRef<T> (a content path)
// and Binding.
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/ContentError.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace salto {

class Object;
class Transform;
class Component;
class AssetDatabase;
class Reflector;

template <class T>
using AssetRef = std::shared_ptr<const T>;

// A button binding: a component and one of its registered operations, with an optional fixed
// integer or boolean argument.
struct Binding {
    enum class Arg { None, Int, Bool };
    Component* target = nullptr;
    std::string operation;
    Arg arg = Arg::None;
    int intArg = 0;
    bool boolArg = false;
    std::function<void()> call;
    void Invoke() const {
        if (call) call();
    }
    explicit operator bool() const { return static_cast<bool>(call); }
};

// Shared state of one load: the file, where in it we are, and references still to resolve.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string component;
    std::vector<std::string> fieldStack;
    // Resolves a reference path to an object (relative to the root of what is being loaded).
    std::function<Object*(const std::string&)> resolve;
    // Innermost prefab root being built: plain paths resolve inside it, "/A/B" from the file's roots.
    Object* scope = nullptr;
    std::vector<std::function<void()>> fixups;
    AssetDatabase* assets = nullptr;

    [[noreturn]] void Fail(const std::string& what) const;
    std::string Where() const;
};

template <class T>
concept Reflectable = requires(T& t, Reflector& r) { t.Reflect(r); };

class Reflector {
public:
    enum class Mode { Read, FindOperation, ListFields };

    // Reading fields from a JSON object.
    Reflector(LoadContext& ctx, const nlohmann::json& obj, std::set<std::string> ignoreKeys = {});
    // Looking up an operation by name.
    explicit Reflector(const std::string& operationName);
    // Listing field names (tools).
    Reflector();

    Mode mode() const { return _mode; }

    template <class T>
    void Field(const char* name, T& value) {
        Visit(name, value, false);
    }
    template <class T>
    void Required(const char* name, T& value) {
        Visit(name, value, true);
    }

    template <class C>
    void Operation(const char* name, C* self, void (C::*fn)()) {
        if (_mode == Mode::FindOperation && _opName == name) {
            _found = true;
            _foundArg = Binding::Arg::None;
            _opNoArg = [self, fn] { (self->*fn)(); };
        }
    }
    template <class C>
    void Operation(const char* name, C* self, void (C::*fn)(int)) {
        if (_mode == Mode::FindOperation && _opName == name) {
            _found = true;
            _foundArg = Binding::Arg::Int;
            _opInt = [self, fn](int v) { (self->*fn)(v); };
        }
    }
    template <class C>
    void Operation(const char* name, C* self, void (C::*fn)(bool)) {
        if (_mode == Mode::FindOperation && _opName == name) {
            _found = true;
            _foundArg = Binding::Arg::Bool;
            _opBool = [self, fn](bool v) { (self->*fn)(v); };
        }
    }

    // After a Read pass: fails on keys no field consumed.
    void CheckUnknown();
    // Read pass: fails the load naming `name` as the field when `ok` is false. For range checks a
    // codec cannot make alone, such as a value whose valid range depends on another field.
    void Check(bool ok, const char* name, const std::string& what);

    // FindOperation results.
    bool found() const { return _found; }
    Binding::Arg foundArg() const { return _foundArg; }
    std::function<void()> opNoArg() const { return _opNoArg; }
    std::function<void(int)> opInt() const { return _opInt; }
    std::function<void(bool)> opBool() const { return _opBool; }

    const std::vector<std::string>& listedFields() const { return _listed; }

private:
    template <class T>
    void Visit(const char* name, T& value, bool required);

    Mode _mode;
    LoadContext* _ctx = nullptr;
    const nlohmann::json* _obj = nullptr;
    std::set<std::string> _consumed;
    std::string _opName;
    bool _found = false;
    Binding::Arg _foundArg = Binding::Arg::None;
    std::function<void()> _opNoArg;
    std::function<void(int)> _opInt;
    std::function<void(bool)> _opBool;
    std::vector<std::string> _listed;
};

// ---- codecs ----

namespace detail {

// "[i]" for error paths; built by appending, which keeps GCC 12's -Wrestrict false alarm away.
inline std::string IndexLabel(std::size_t i) {
    std::string s(1, '[');
    s += std::to_string(i);
    s += ']';
    return s;
}

void ReadObjectRef(LoadContext& ctx, const nlohmann::json& j, std::function<void(Object*)> assign);
void ReadBinding(LoadContext& ctx, const nlohmann::json& j, Binding& b);
void ReadVector(LoadContext& ctx, const nlohmann::json& j, float* out, int n, bool allowEulerQuat);
void ReadColor(LoadContext& ctx, const nlohmann::json& j, Color& c);
Quaternion ReadRotation(LoadContext& ctx, const nlohmann::json& j);
std::string TypeOf(const nlohmann::json& j);
template <class T>
std::shared_ptr<const T> LoadAssetFor(LoadContext& ctx, const std::string& path);
Component* FindComponentOf(Object* o, const std::function<Component*(Object*)>& getter);

// Fails naming the field: `what` does not fit the field's type, whose range is [min, max].
[[noreturn]] void FailRange(LoadContext& ctx, const std::string& what, const std::string& min, const std::string& max);

// The integer in `j` when it fits T exactly (a float with no fraction counts); a value outside T's
// range is refused, never wrapped.
template <class T>
T ReadInteger(LoadContext& ctx, const nlohmann::json& j) {
    using Limits = std::numeric_limits<T>;
    const auto fail = [&](const std::string& what) {
        FailRange(ctx, what, std::to_string(Limits::min()), std::to_string(Limits::max()));
    };
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) fail(std::to_string(u));
        return static_cast<T>(u);
    }
    if (j.is_number_integer()) {
        const auto n = j.get<std::int64_t>();
        if constexpr (std::is_signed_v<T>) {
            if (n < static_cast<std::int64_t>(Limits::min()) || n > static_cast<std::int64_t>(Limits::max()))
                fail(std::to_string(n));
        } else {
            if (n < 0 || static_cast<std::uint64_t>(n) > static_cast<std::uint64_t>(Limits::max())) fail(std::to_string(n));
        }
        return static_cast<T>(n);
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        if (std::isfinite(d) && d == std::trunc(d)) {
            // 2^(digits) is exact in a double, where the type's maximum itself may round up.
            const double limit = std::ldexp(1.0, Limits::digits);
            const double low = std::is_signed_v<T> ? -limit : 0.0;
            if (d < low || d >= limit) fail(nlohmann::json(d).dump());
            return static_cast<T>(d);
        }
    }
    ctx.Fail("expected an integer, found " + TypeOf(j));
}

// A finite number that fits T; infinity, or a float field given a number beyond a float's range,
// is refused.
template <class T>
T ReadReal(LoadContext& ctx, const nlohmann::json& j) {
    if (!j.is_number()) ctx.Fail("expected a number, found " + TypeOf(j));
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
        FailRange(ctx, j.dump(), nlohmann::json(-std::numeric_limits<T>::max()).dump(),
                  nlohmann::json(std::numeric_limits<T>::max()).dump());
    return static_cast<T>(d);
}

}  // namespace detail

template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, bool& v) {
        if (!j.is_boolean()) ctx.Fail("expected true or false, found " + detail::TypeOf(j));
        v = j.get<bool>();
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, T& v) { v = detail::ReadInteger<T>(ctx, j); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, T& v) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer enumeration value, found " + detail::TypeOf(j));
        v = static_cast<T>(detail::ReadInteger<std::underlying_type_t<T>>(ctx, j));
    }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, T& v) { v = detail::ReadReal<T>(ctx, j); }
};

template <>
struct FieldCodec<std::string> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, std::string& v) {
        if (!j.is_string()) ctx.Fail("expected a string, found " + detail::TypeOf(j));
        v = j.get<std::string>();
    }
};

template <>
struct FieldCodec<Vector2> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Vector2& v) { detail::ReadVector(ctx, j, &v.x, 2, false); }
};
template <>
struct FieldCodec<Vector3> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Vector3& v) { detail::ReadVector(ctx, j, &v.x, 3, false); }
};
template <>
struct FieldCodec<Vector4> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Vector4& v) { detail::ReadVector(ctx, j, &v.x, 4, false); }
};
template <>
struct FieldCodec<Quaternion> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Quaternion& v) { v = detail::ReadRotation(ctx, j); }
};
template <>
struct FieldCodec<Color> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Color& v) { detail::ReadColor(ctx, j, v); }
};
template <>
struct FieldCodec<Binding> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Binding& v) { detail::ReadBinding(ctx, j, v); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, std::vector<T>& v) {
        if (!j.is_array()) ctx.Fail("expected a list, found " + detail::TypeOf(j));
        v.clear();
        v.resize(j.size());  // sized once: pending references point into it
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.fieldStack.push_back(detail::IndexLabel(i));
            FieldCodec<T>::Read(ctx, j[i], v[i]);
            ctx.fieldStack.pop_back();
        }
    }
};

template <class T, std::size_t N>
struct FieldCodec<std::array<T, N>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, std::array<T, N>& v) {
        if (!j.is_array() || j.size() != N) ctx.Fail("expected a list of " + std::to_string(N) + " values");
        for (std::size_t i = 0; i < N; ++i) {
            ctx.fieldStack.push_back(detail::IndexLabel(i));
            FieldCodec<T>::Read(ctx, j[i], v[i]);
            ctx.fieldStack.pop_back();
        }
    }
};

// Nested records.
template <class T>
struct FieldCodec<T, std::enable_if_t<Reflectable<T> && !std::is_base_of_v<Component, T>>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, T& v) {
        if (!j.is_object()) ctx.Fail("expected an object, found " + detail::TypeOf(j));
        Reflector r(ctx, j);
        v.Reflect(r);
        r.CheckUnknown();
    }
};

// References to objects, transforms and components.
template <>
struct FieldCodec<Object*> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Object*& v) {
        v = nullptr;
        detail::ReadObjectRef(ctx, j, [&v](Object* o) { v = o; });
    }
};
template <>
struct FieldCodec<Transform*> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, Transform*& v);
};
template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, T*& v) {
        v = nullptr;
        LoadContext* c = &ctx;
        std::string where = ctx.Where();
        detail::ReadObjectRef(ctx, j, [&v, c, where](Object* o) {
            Component* found = detail::FindComponentOf(o, [](Object* ob) -> Component* {
                return ob->template GetComponent<T>();
            });
            if (!found) throw ContentError(where + ": the referenced object has no component of the required type");
            v = static_cast<T*>(found);
            (void)c;
        });
    }
};

template <class T>
struct FieldCodec<std::shared_ptr<const T>> {
    static void Read(LoadContext& ctx, const nlohmann::json& j, std::shared_ptr<const T>& v) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) ctx.Fail("expected a content path, found " + detail::TypeOf(j));
        v = detail::LoadAssetFor<T>(ctx, j.get<std::string>());
    }
};

template <class T>
void Reflector::Visit(const char* name, T& value, bool required) {
    if (_mode == Mode::ListFields) {
        _listed.emplace_back(name);
        return;
    }
    if (_mode != Mode::Read) return;
    auto it = _obj->find(name);
    if (it == _obj->end()) {
        if (required) {
            _ctx->fieldStack.push_back(name);
            _ctx->Fail("required field is missing");
        }
        return;
    }
    _consumed.insert(name);
    _ctx->fieldStack.push_back(name);
    FieldCodec<T>::Read(*_ctx, *it, value);
    _ctx->fieldStack.pop_back();
}

}  // namespace salto

#include "engine/assets/AssetDatabase.h"
