#pragma once
// Content files write UI enumerations by name ("MiddleCenter", "Radial360"); the integer value is
// accepted too. Anything else fails the load naming the field and the names it could have been.
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/Reflect.h"

namespace salto::detail {

using EnumName = std::pair<const char*, int>;

int ReadNamedEnum(LoadContext& ctx, const nlohmann::json& j, std::initializer_list<EnumName> names);

}  // namespace salto::detail
