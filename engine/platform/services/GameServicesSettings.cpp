/*
 * Parses the game-services options into optional locals and copies them to the shared settings
 * only after the whole argument list has passed. An unknown argument is skipped, while a bad value
 * ends the parse with a message.
 */
#include "engine/platform/services/GameServicesSettings.h"

#include "engine/platform/CommandLineArgument.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace salto {

GameServicesSettings& GameServicesSettings::current() {
    static GameServicesSettings settings;
    return settings;
}

std::string ApplyGameServicesOverrides(const std::vector<std::string>& args) {
    std::optional<bool> accept;
    std::optional<bool> offline;
    std::optional<float> latency;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const CommandLineArgument arg = CommandLineArgument::Split(args[i]);
        const std::string_view name = arg.name;
        if (name == "--services-offline") {
            if (arg.inlineValue) return "--services-offline takes no value, got \"" + std::string(*arg.inlineValue) + "\"";
            offline = true;
            continue;
        }
        if (name != "--services-signin" && name != "--services-latency") continue;
        const std::optional<std::string_view> value = arg.TakeValue(args, i);
        if (!value) return std::string(name) + " needs a value";
        if (name == "--services-signin") {
            if (*value != "accept" && *value != "refuse")
                return "--services-signin is accept or refuse, got \"" + std::string(*value) + "\"";
            accept = *value == "accept";
        } else {
            float seconds = 0;
            auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), seconds);
            // The number must fill the whole value: "1.5s" stops at the "s" and is refused. The
            // finite test is needed because from_chars accepts "nan", which would pass both range
            // comparisons.
            if (value->empty() || ec != std::errc() || end != value->data() + value->size() || !std::isfinite(seconds) ||
                seconds < 0 || seconds > GameServicesSettings::MAX_LATENCY_SECONDS)
                return "--services-latency expects seconds from 0 to " +
                       std::to_string(static_cast<int>(GameServicesSettings::MAX_LATENCY_SECONDS)) + ", got \"" +
                       std::string(*value) + "\"";
            latency = seconds;
        }
    }

    // Reached only without errors: offline followed by a latency of 900 returns before this,
    // leaving offline unchanged. Options not given keep their current setting, and a repeated one
    // takes its last value.
    GameServicesSettings& s = GameServicesSettings::current();
    if (accept) s.acceptSignIn = *accept;
    if (offline) s.offline = *offline;
    if (latency) s.latencySeconds = *latency;
    return {};
}

}  // namespace salto
