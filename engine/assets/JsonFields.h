#pragma once
// Helpers for content formats read by hand rather than through Reflect (animator controllers,
// clips, sound recipes), so their errors name file and field the same way.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/assets/Reflect.h"

namespace salto::json_fields {

// Names a field (or "[i]") in the context's field path for as long as it lives.
struct Scope {
    LoadContext& ctx;
    Scope(LoadContext& c, std::string name) : ctx(c) { ctx.fieldStack.push_back(std::move(name)); }
    ~Scope() { ctx.fieldStack.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

inline std::string Index(std::size_t i) {
    // Appended piecewise: "[" + to_string(i) trips a false -Wrestrict in GCC 12 at -O3.
    std::string s(1, '[');
    s += std::to_string(i);
    s += ']';
    return s;
}

// Fails on the first key that is not in `allowed`.
inline void CheckKeys(LoadContext& ctx, const nlohmann::json& j, std::initializer_list<std::string_view> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) != allowed.end()) continue;
        Scope f(ctx, it.key());
        ctx.Fail("unknown field");
    }
}

inline const nlohmann::json& Required(LoadContext& ctx, const nlohmann::json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end()) {
        Scope f(ctx, name);
        ctx.Fail("required field is missing");
    }
    return *it;
}

// Reads an optional member through its field codec; absent keeps `value`.
template <class T>
bool Optional(LoadContext& ctx, const nlohmann::json& j, const char* name, T& value) {
    auto it = j.find(name);
    if (it == j.end()) return false;
    Scope f(ctx, name);
    FieldCodec<T>::Read(ctx, *it, value);
    return true;
}

template <class T>
void Read(LoadContext& ctx, const nlohmann::json& j, const char* name, T& value) {
    const nlohmann::json& m = Required(ctx, j, name);
    Scope f(ctx, name);
    FieldCodec<T>::Read(ctx, m, value);
}

}  // namespace salto::json_fields
