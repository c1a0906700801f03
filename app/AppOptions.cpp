#include "app/AppOptions.h"

#include <charconv>

namespace salto {

namespace {
bool ParseInt(const std::string& s, int& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

std::string ParseAppOptions(const std::vector<std::string>& args, AppOptions& o) {
    // Options owned by other parts of the program, with whether they take a value.
    static const std::vector<std::pair<std::string, bool>> passThrough = {
        {"--lang", true}, {"--screen", true}, {"--render", true}, {"--vsync", true}, {"--fps", true},
        {"--ads-offline", false}, {"--ads-latency", true}, {"--ads-fill", true}};
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool hasInline = false;
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        auto next = [&](std::string& out) -> bool {
            if (hasInline) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--frames") {
            if (!next(v) || !ParseInt(v, o.frames) || o.frames < 1) return "--frames needs a positive number";
        } else if (a == "--data-dir") {
            if (!next(o.dataDir) || o.dataDir.empty()) return "--data-dir needs a directory";
        } else if (a == "--content-dir") {
            if (!next(o.contentDir) || o.contentDir.empty()) return "--content-dir needs a directory";
        } else if (a == "--screenshot") {
            if (!next(o.screenshot) || o.screenshot.empty()) return "--screenshot needs a file name";
        } else if (a == "--level") {
            if (!next(v) || !ParseInt(v, o.level) || o.level < 0) return "--level needs a level number (0 or more)";
        } else if (a == "--menu") {
            o.menu = true;
        } else if (a == "--mode") {
            if (!next(o.mode) || (o.mode != "classic" && o.mode != "freedom"))
                return "--mode is classic or freedom";
        } else {
            bool known = false;
            for (auto& [name, takesValue] : passThrough)
                if (a == name) {
                    known = true;
                    if (takesValue && !hasInline) {
                        if (i + 1 >= args.size()) return a + " needs a value";
                        ++i;
                    }
                }
            if (!known) return "unknown option " + args[i];
        }
    }
    if (o.menu && o.level >= 0) return "--menu and --level cannot be used together";
    if (!o.screenshot.empty() && o.frames == 0) o.frames = 60;
    return {};
}

std::string AppUsage() {
    return "usage: salto [options]\n"
           "  --headless           run without window, GL or audio device\n"
           "  --frames N           run N frames, then quit\n"
           "  --screenshot FILE    write a PNG of the last frame (with --frames, default 60)\n"
           "  --data-dir DIR       where the preference store lives (default $XDG_DATA_HOME/salto)\n"
           "  --content-dir DIR    the game's content (default: the built-in content directory)\n"
           "  --fullscreen         open the window full screen\n"
           "  --level N            start classic level N directly (development entry)\n"
           "  --mode classic|freedom  mode for --level\n"
           "  --menu               open the menu over the last classic level's location\n"
           "  --lang xx            system language override (en, ru, pt, es, it, fr, de)\n"
           "  --screen WxH         screen size override, e.g. 2400x1080\n"
           "  --render WxH         render resolution override\n"
           "  --vsync N, --fps N   vertical-sync count and target frame rate\n"
           "  --ads-offline        the local ad kits fail every load\n"
           "  --ads-latency S      seconds an ad load takes\n"
           "  --ads-fill F         fraction of ad loads that succeed (0..1)\n"
           "  --help               this text\n";
}

}  // namespace salto
