#pragma once
// One option of the command line, written "--name value" or "--name=value". Shared by the parts that
// read their own options from the same argument list (device, ad kits, game services).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace salto {

struct CommandLineArgument {
    std::string_view name;
    // The text after '=' when the option was written "--name=value".
    std::optional<std::string_view> inlineValue;

    static CommandLineArgument Split(std::string_view arg);
    // The option's value: the inline one, or the next argument (then `i` moves past it). Empty when
    // there is none.
    std::optional<std::string_view> TakeValue(const std::vector<std::string>& args, std::size_t& i) const;
};

}  // namespace salto
