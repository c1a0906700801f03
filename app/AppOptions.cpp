/*
 * Turns the argument list into an AppOptions in one pass from left to right, then checks the
 * combinations that must agree. An argument is split at '=' first, so "--name=value" and "--name
 * value" reach the same branch, and the counts share one range check. The first problem ends the
 * parse with its message, and fields filled before it keep their new values. Options that belong
 * to other parts are recognised and stepped over, so that they do not count as unknown. The usage
 * text at the end is printed by the caller.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "game/data/Localization.h"

namespace salto {

namespace {

// A whole number of at least `min` for option `name`; "" or the error.
std::string ParseCount(const std::string& name, const std::string& s, int min, int& v) {
    // Tested before from_chars, which would take a leading minus and would stop quietly at the
    // first character that is no digit, reading "12x" as 12. An empty string and "+5" are refused
    // here too.
    const bool digits = !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits) return name + " needs a whole number, got '" + s + "'";
    long long wide = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), wide);
    // 3000000000 fits a long long but not an int, so the second test catches it; a number too big
    // even for long long makes from_chars report an error instead. Both end in the same message.
    if (r.ec != std::errc() || wide > std::numeric_limits<int>::max())
        return name + ": " + s + " is too large (at most " + std::to_string(std::numeric_limits<int>::max()) + ")";
    if (wide < min) return name + " needs a number of at least " + std::to_string(min) + ", got " + s;
    // The checks above leave a value that fits an int, so the cast loses nothing. Every error path
    // returns before this line and leaves v as it was.
    v = static_cast<int>(wide);
    return {};
}

// Joined from Localization's own table, so the message for a bad --lang follows that table without
// a second list here.
std::string LanguageList() {
    std::string list;
    for (std::string_view code : Localization::LANGUAGE_CODES) list += (list.empty() ? "" : ", ") + std::string(code);
    return list;
}

}  // namespace

// Expects `o` with its defaults, since 0 and "" stand for "not given" in the checks after the
// loop. Those checks wait until all arguments are read, so the order of options does not matter. A
// repeated option overwrites the earlier one: "--level 2 --level 5" starts level 5.
std::string ParseAppOptions(const std::vector<std::string>& args, AppOptions& o) {
    // Options owned by other parts of the program, with whether they take a value.
    static const std::vector<std::pair<std::string, bool>> passThrough = {
        {"--screen", true}, {"--render", true}, {"--vsync", true}, {"--fps", true},
        {"--ads-offline", false}, {"--ads-latency", true}, {"--ads-fill", true},
        {"--services-signin", true}, {"--services-offline", false}, {"--services-latency", true}};
    // The index also moves inside the body, when a value stands in an argument of its own.
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool hasInline = false;
        // rfind from position 0 is a test for the "--" prefix. The split is at the first '=', so
        // the value may hold more of them: "--data-dir=/tmp/a=b" gives "--data-dir" and
        // "/tmp/a=b". The value must be copied out before `a` is cut down to the name.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        bool valueTaken = false;
        // Delivers the value after '=', or else the following argument, which it consumes by
        // advancing i. It fails just when no argument is left. Calling it also marks the option as
        // one that takes a value, which the check at the end of the loop body relies on.
        auto next = [&](std::string& out) -> bool {
            valueTaken = true;
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        std::string error;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--frames") {
            if (!next(v)) return "--frames needs a number of frames";
            // The minimum is 1 because 0 in o.frames already means that no count was given.
            if (error = ParseCount(a, v, 1, o.frames); !error.empty()) return error;
        } else if (a == "--data-dir") {
            // The value goes straight into the field and is tested afterwards, so "--data-dir=" is
            // refused like a missing value. An empty field has to keep meaning "use the default".
            // The other file and directory options follow the same pattern.
            if (!next(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a directory";
        } else if (a == "--soundfont") {
            if (!next(o.soundFont) || o.soundFont.empty()) return "--soundfont needs a file";
        } else if (a == "--content-dir") {
            if (!next(o.contentDir) || o.contentDir.empty()) return "--content-dir needs a directory";
        } else if (a == "--screenshot") {
            if (!next(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file name";
        } else if (a == "--level") {
            if (!next(v)) return "--level needs a level number (1 or more)";
            // The upper end is not checked here: it depends on the level list of the chosen mode,
            // which main consults once the content is loaded.
            if (error = ParseCount(a, v, 1, o.levelNumber); !error.empty()) return error;
        } else if (a == "--menu") {
            o.menu = true;
        } else if (a == "--tutorial") {
            o.tutorial = true;
        } else if (a == "--mode") {
            if (!next(o.mode) || (o.mode != "classic" && o.mode != "freedom"))
                return "--mode is classic or freedom";
        } else if (a == "--lang") {
            // Applied by the device; checked here, where the game's languages are known.
            if (!next(v)) return "--lang needs a language code";
            std::string code = v;
            // The lower-cased copy serves the lookup, so "EN" passes as "en", while the message
            // quotes the code as typed. The lambda takes unsigned char because std::tolower is
            // undefined for negative values, which a plain char can hold.
            std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
            if (Localization::RowForLanguageCode(code) < 0) return "--lang is one of " + LanguageList() + ", got '" + v + "'";
        } else if (a == "--night" || a == "--day") {
            // Dropping the two dashes leaves "night" or "day", the words the field is compared
            // with later. If both are given, the last one counts.
            o.dayTime = a.substr(2);
        } else if (a == "--detail") {
            if (!next(o.detail) || (o.detail != "high" && o.detail != "low")) return "--detail is high or low";
        } else if (a == "--replay") {
            if (!next(o.replay) || o.replay.empty()) return "--replay needs a jump file";
        } else if (a == "--export") {
            if (!next(o.exportPath) || o.exportPath.empty()) return "--export needs a file name (.gif)";
        } else if (a == "--gif-width") {
            if (!next(v)) return "--gif-width needs a width in pixels";
            if (error = ParseCount(a, v, 16, o.gifWidth); !error.empty()) return error;
            // The upper limit comes after ParseCount, which knows a minimum only. 5000 is
            // therefore stored first and then refused, and the caller gets the error.
            if (o.gifWidth > 4096) return "--gif-width: " + v + " is too wide (at most 4096)";
        } else if (a == "--replays") {
            o.listReplays = true;
        } else {
            // Only the shape is checked for these options: whether a value is there, not what it
            // says.
            bool known = false;
            for (auto& [name, takesValue] : passThrough)
                if (a == name) {
                    known = true;
                    if (!takesValue && hasInline) return a + " takes no value, got '" + value + "'";
                    if (takesValue && !hasInline) {
                        if (i + 1 >= args.size()) return a + " needs a value";
                        // Steps over the separate value. Without this, the 60 of "--fps 60" would
                        // come up next as an unknown option.
                        ++i;
                    }
                }
            // Quotes args[i] rather than `a`, so the message shows the argument as typed, with its
            // "=value".
            if (!known) return "unknown option " + args[i];
            // Has to skip the check below: "--fps=60" has an inline value that next() never took,
            // and would be refused as a switch.
            continue;
        }
        // An option that took no value was a switch: "--headless=0" is refused, not read as "--headless".
        if (hasInline && !valueTaken) return a + " takes no value, got '" + value + "'";
    }
    if (o.headless && !o.screenshot.empty())
        return "--screenshot needs a window; drop --headless (without a display, run under xvfb-run)";
    // Each shortcut that was given adds one. --mode is not counted, as it merely qualifies
    // --level.
    if ((o.menu ? 1 : 0) + (o.tutorial ? 1 : 0) + (o.levelNumber > 0 ? 1 : 0) > 1)
        return "--level, --tutorial and --menu cannot be used together";
    // A screenshot is tied to a last frame, so the run needs an end: --screenshot alone gives 60
    // frames, while --frames 10 stays 10.
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 60;
    if (!o.exportPath.empty() && o.replay.empty()) return "--export needs --replay FILE";
    if (!o.exportPath.empty() && o.headless) return "--export renders pictures and needs a window (run it under xvfb-run)";
    return {};
}

// Written by hand and not derived from the parser: a new option, a changed default or another
// language needs its line edited here as well.
std::string AppUsage() {
    return "usage: salto [options]\n"
           "  --headless           run without window, GL or audio device\n"
           "  --frames N           run N frames, then quit\n"
           "  --screenshot FILE    write a PNG of the last frame (with --frames, default 60)\n"
           "  --data-dir DIR       where the preference store lives (default $XDG_DATA_HOME/salto)\n"
           "  --content-dir DIR    the game's content (default: the built-in content directory)\n"
           "  --soundfont FILE     General MIDI soundfont for the music (default: the installed one)\n"
           "  --fullscreen         open the window full screen\n"
           "  --level N            skip the logo and start level N (1 is the first)\n"
           "  --mode classic|freedom  mode for --level\n"
           "  --tutorial           skip the logo and start the tutorial\n"
           "  --menu               skip the logo and open the menu\n"
           "  --night, --day       show the levels by night or by day (kept, like the choice in the menu)\n"
           "  --detail high|low    high detail (shadows and wind) on or off (kept)\n"
           "  --replays            list the kept best jumps (level, jump, score, date)\n"
           "  --replay FILE        play a kept jump in a loop (space pauses, arrows step, Esc quits)\n"
           "  --export OUT.gif     with --replay: write the jump as an animated GIF at 30 frames/s\n"
           "  --gif-width N        width of the exported GIF (default 640)\n"
           "  --lang xx            system language override (en, ru, pt, es, it, fr, de)\n"
           "  --screen WxH         window size (headless: the screen size), e.g. 2400x1080\n"
           "  --render WxH         render resolution override\n"
           "  --vsync N, --fps N   vertical-sync count and target frame rate\n"
           "  --ads-offline        the local ad kits fail every load\n"
           "  --ads-latency S      seconds an ad load takes\n"
           "  --ads-fill F         fraction of ad loads that succeed (0..1)\n"
           "  --services-signin accept|refuse  whether the local game services accept the sign-in\n"
           "  --services-offline   the local game services fail every request\n"
           "  --services-latency S seconds each game-services answer takes\n"
           "  --help               this text\n";
}

}  // namespace salto
