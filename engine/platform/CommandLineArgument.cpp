/*
 * Splits an option into name and value, then fetches a value that may stand in the next argument.
 */
#include "engine/platform/CommandLineArgument.h"

namespace salto {

CommandLineArgument CommandLineArgument::Split(std::string_view arg) {
    // Only the first '=' splits: "--a=b=c" gives "--a" and "b=c".
    if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos)
        return {arg.substr(0, eq), arg.substr(eq + 1)};
    return {arg, std::nullopt};
}

std::optional<std::string_view> CommandLineArgument::TakeValue(const std::vector<std::string>& args,
                                                               std::size_t& i) const {
    if (inlineValue) return inlineValue;
    if (i + 1 >= args.size()) return std::nullopt;
    return std::string_view(args[++i]);
}

}  // namespace salto
