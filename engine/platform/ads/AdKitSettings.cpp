/*
 * Turns the ad options of an argument list into changes to the one shared settings object. Values
 * are gathered in optionals first and copied over only after the whole list has parsed, which is
 * what keeps an error from leaving half a change behind.
 */
#include "engine/platform/ads/AdKitSettings.h"

#include "engine/platform/CommandLineArgument.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace salto {

namespace {

// The whole string must be one number: "1.5s" fails because parsing stops before its end. The
// finite check is needed for "nan", which would slip past both range comparisons.
std::optional<float> ParseNumber(std::string_view s, float min, float max) {
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    if (value < min || value > max) return std::nullopt;
    return value;
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

AdKitSettings& AdKitSettings::current() {
    static AdKitSettings settings;
    return settings;
}

std::string ApplyAdKitOverrides(const std::vector<std::string>& args) {
    // Empty means the option was not given, so its setting stays as it is. When an option is
    // repeated with valid values, the last one wins.
    std::optional<bool> offline;
    std::optional<float> latency;
    std::optional<float> fill;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const CommandLineArgument arg = CommandLineArgument::Split(args[i]);
        const std::string_view name = arg.name;
        if (name == "--ads-offline") {
            if (arg.inlineValue) return "--ads-offline takes no value, got " + Quoted(*arg.inlineValue);
            offline = true;
            continue;
        }
        if (name != "--ads-latency" && name != "--ads-fill") continue;
        const std::optional<std::string_view> value = arg.TakeValue(args, i);
        if (!value) return std::string(name) + " needs a value";
        if (name == "--ads-latency") {
            latency = ParseNumber(*value, 0.0f, AdKitSettings::MAX_LATENCY_SECONDS);
            // The limit goes through int so the message reads 600, not 600.000000.
            if (!latency)
                return "--ads-latency expects seconds from 0 to " +
                       std::to_string(static_cast<int>(AdKitSettings::MAX_LATENCY_SECONDS)) + ", got " +
                       Quoted(*value);
        } else {
            fill = ParseNumber(*value, 0.0f, 1.0f);
            if (!fill) return "--ads-fill expects a fraction from 0 to 1, got " + Quoted(*value);
        }
    }

    AdKitSettings& s = AdKitSettings::current();
    if (offline) s.offline = *offline;
    if (latency) s.latencySeconds = *latency;
    if (fill) s.fillRate = *fill;
    return {};
}

}  // namespace salto
