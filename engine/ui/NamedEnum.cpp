/*
 * Turns a JSON string or integer into an enumerator's number by searching the caller's table of
 * names, and lists that table in the failure message.
 */
#include "engine/ui/NamedEnum.h"

namespace salto::detail {

int ReadNamedEnum(LoadContext& ctx, const nlohmann::json& j, std::initializer_list<EnumName> names) {
    std::string list;
    for (const EnumName& n : names) list += (list.empty() ? "" : ", ") + std::string(n.first);
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        for (const EnumName& n : names)
            if (s == n.first) return n.second;
        ctx.Fail("unknown value \"" + s + "\"; expected one of " + list);
    }
    if (j.is_number_integer()) {
        int v = ReadInteger<int>(ctx, j);
        for (const EnumName& n : names)
            if (v == n.second) return v;
        ctx.Fail("value " + std::to_string(v) + " is not one of " + list);
    }
    // Each failing path ends in Fail with no return after it, so Fail must not return.
    ctx.Fail("expected one of " + list + ", found " + TypeOf(j));
}

}  // namespace salto::detail
