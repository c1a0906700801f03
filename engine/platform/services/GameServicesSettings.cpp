#include "engine/platform/services/GameServicesSettings.h"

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
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> value;
        if (const std::size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        if (name == "--services-offline") {
            if (value) return "--services-offline takes no value, got \"" + std::string(*value) + "\"";
            offline = true;
            continue;
        }
        if (name != "--services-signin" && name != "--services-latency") continue;
        if (!value) {
            if (i + 1 >= args.size()) return std::string(name) + " needs a value";
            value = args[++i];
        }
        if (name == "--services-signin") {
            if (*value != "accept" && *value != "refuse")
                return "--services-signin is accept or refuse, got \"" + std::string(*value) + "\"";
            accept = *value == "accept";
        } else {
            float seconds = 0;
            auto [end, ec] = std::from_chars(value->data(), value->data() + value->size(), seconds);
            if (value->empty() || ec != std::errc() || end != value->data() + value->size() || !std::isfinite(seconds) ||
                seconds < 0 || seconds > GameServicesSettings::MAX_LATENCY_SECONDS)
                return "--services-latency expects seconds from 0 to " +
                       std::to_string(static_cast<int>(GameServicesSettings::MAX_LATENCY_SECONDS)) + ", got \"" +
                       std::string(*value) + "\"";
            latency = seconds;
        }
    }

    GameServicesSettings& s = GameServicesSettings::current();
    if (accept) s.acceptSignIn = *accept;
    if (offline) s.offline = *offline;
    if (latency) s.latencySeconds = *latency;
    return {};
}

}  // namespace salto
