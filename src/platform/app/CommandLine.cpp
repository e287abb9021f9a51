/*
 * Turns the argument list into a CommandLine::Result in one pass from left to right. Built-in
 * options are compared first and a registry filled through AddOption is asked last, so further
 * options have to be registered before Parse or Usage runs. The first bad argument ends the pass
 * with a failed Result, and nothing is printed here. Option values are checked as they are read,
 * registered ones by the Check stored with them.
 */
#include "platform/app/CommandLine.h"

#include "platform/resources/TemplateLoader.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace {

// An empty valueName marks a flag, and an empty check lets any value through.
struct ExtraOption {
    std::string valueName;
    std::string help;
    CommandLine::Check check;
};

// The map is built on first use, so AddOption works even from another file's static initialiser.
// Being a std::map, it also gives Usage the options sorted by name.
std::map<std::string, ExtraOption>& Extras() {
    static std::map<std::string, ExtraOption> extras;
    return extras;
}

// The whole string has to be the number: "12x" stops at the x and an empty string has no digits,
// so both fail. from_chars also refuses leading spaces and a plus sign. `out` may already be
// changed when this returns false, as "12x" stores 12.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Starts from a fresh Result, so options read before the bad argument are dropped.
CommandLine::Result Fail(std::string message) {
    CommandLine::Result r;
    r.run = false;
    r.exitCode = 2;
    r.message = "paring: " + message + "\nTry 'paring --help'.";
    return r;
}

}  // namespace

void CommandLine::AddOption(const std::string& name, const std::string& valueName, const std::string& help,
                            Check check) {
    // Registering a name again replaces the earlier entry. A built-in option of the same name
    // wins, because Parse looks here last.
    Extras()[name] = {valueName, help, std::move(check)};
}

CommandLine::Check CommandLine::WholeNumber(int min, int max, std::string what) {
    // The check outlives this call, so it holds copies of the limits and the text. Both limits are
    // allowed values.
    return [min, max, what](const std::string& v) {
        int n = 0;
        if (ParseInt(v, n) && n >= min && n <= max) return std::string();
        return what + " from " + std::to_string(min) + " to " + std::to_string(max);
    };
}

CommandLine::Check CommandLine::ReadableFile(std::string what) {
    return [what](const std::string& v) {
        // With an error_code, a path that cannot be examined counts as no file instead of throwing
        // out of Parse.
        std::error_code ec;
        if (!v.empty() && std::filesystem::is_regular_file(v, ec)) return std::string();
        return what + " (an existing file, not a folder)";
    };
}

std::string CommandLine::Usage() {
    std::string u = "Usage: paring [options]\n"
                    "  --headless              render offscreen, no window\n"
                    "  --frames N              quit after N frames\n"
                    "  --screenshot FILE       write the last frame as a PNG\n"
                    "  --size WxH              window or offscreen size in pixels (default 540x960)\n"
                    "  --data-dir DIR          user data and cache folders for this run\n"
                    "  --view TEMPLATE         show a template in the viewer        \n"
                    "  --list-templates        print the template names, folder by folder  \n"
                    "  --show-fps              show the frame time (median and worst of the last second) in a\n"
                    "                          corner, and log a summary every 10 s\n"
                    "  --snapshot TEMPLATE FILE  write a thumbnail PNG of a template\n"
                    "  --render-scale S|auto   draw the 3D world at S (0.5 to 1) of the window's size, the\n"
                    "                          interface at full size; auto chooses S from the frame time\n"
                    "                          (the default in a window; headless runs default to 1)\n"
                    "  --help                  this text\n";
    for (auto& [name, o] : Extras()) {
        std::string left = "  --" + name + (o.valueName.empty() ? "" : " " + o.valueName);
        // Help texts start at column 26, as in the block above. "  --name N" has 10 characters and
        // gets 16 spaces; a left part of 26 or more gets a single space.
        if (left.size() < 26)
            left.resize(26, ' ');
        else
            left += " ";
        u += left + o.help + "\n";
    }
    return u;
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result r;
    AppOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` onto it, so the loop's own step then passes it.
        // Null means the list has ended; a next word that begins with "--" is still taken as the
        // value.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            (void)what;
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            // Help wins at once: arguments after it are not looked at, though a bad one before it
            // has already failed.
            r.run = false;
            r.exitCode = 0;
            r.message = Usage();
            o.help = true;
            return r;
        } else if (a == "--list-templates") {
            o.listTemplates = true;
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--frames") {
            const std::string* v = value("N");
            if (!v) return Fail("--frames needs a number");
            // The number goes straight into the options, which is harmless on failure since Fail
            // returns a new Result. The "run until closed" value -1 cannot be given here.
            if (!ParseInt(*v, o.frames) || o.frames < 1)
                return Fail("--frames needs a positive number, got '" + *v + "'");
        } else if (a == "--screenshot") {
            const std::string* v = value("FILE");
            if (!v || v->empty()) return Fail("--screenshot needs a file name");
            o.screenshot = *v;
        } else if (a == "--size") {
            const std::string* v = value("WxH");
            if (!v) return Fail("--size needs WIDTHxHEIGHT");
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves
            // "960x2", which ParseInt refuses.
            auto x = v->find('x');
            int w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(v->substr(0, x), w) || !ParseInt(v->substr(x + 1), h) || w < 16 ||
                h < 16 || w > 8192 || h > 8192)
                return Fail("--size needs WIDTHxHEIGHT between 16 and 8192, got '" + *v + "'");
            o.width = w;
            o.height = h;
        } else if (a == "--render-scale") {
            const std::string* v = value("S");
            if (!v) return Fail("--render-scale needs a number from 0.5 to 1, or auto");
            // Both branches set both fields, so the last --render-scale on the line decides.
            if (*v == "auto") {
                o.renderScaleAuto = true;
                o.renderScale = 0.0f;
            } else {
                char* end = nullptr;
                float f = std::strtof(v->c_str(), &end);
                // The end pointer catches trailing text such as "0.7x", and the empty string needs
                // its own test because there the end equals the start. The negated range also
                // refuses "nan", for which every comparison is false.
                if (v->empty() || end != v->c_str() + v->size() || !(f >= 0.5f && f <= 1.0f))
                    return Fail("--render-scale needs a number from 0.5 to 1, or auto, got '" + *v + "'");
                o.renderScale = f;
                o.renderScaleAuto = false;
            }
        } else if (a == "--data-dir") {
            const std::string* v = value("DIR");
            if (!v || v->empty()) return Fail("--data-dir needs a folder");
            o.dataDir = *v;
        } else if (a == "--view") {
            const std::string* v = value("TEMPLATE");
            if (!v || v->empty()) return Fail("--view needs a template name (see --list-templates)");
            bool known = false;
            // The name may come from any template folder, so a misspelt one fails here, before a
            // window opens.
            for (const std::string& folder : TemplateLoader::Folders()) {
                auto names = TemplateLoader::List(folder);
                known = known || std::find(names.begin(), names.end(), *v) != names.end();
            }
            if (!known) return Fail("--view takes the name of a template (see --list-templates), got '" + *v + "'");
            o.view = *v;
        } else if (a == "--snapshot") {
            // Two values must follow: with three arguments and i at 0, index 2 is the last one.
            // Neither is checked for content.
            if (i + 2 >= args.size()) return Fail("--snapshot needs a template name and a file name");
            o.snapshotTemplate = args[++i];
            o.snapshotFile = args[++i];
        } else if (a.rfind("--", 0) == 0 && Extras().count(a.substr(2))) {
            // Extras are keyed without the leading "--", hence the substr(2).
            const ExtraOption& e = Extras().at(a.substr(2));
            if (e.valueName.empty()) {
                o.extra[a.substr(2)] = "1";
            } else {
                const std::string* v = value(e.valueName.c_str());
                if (!v) return Fail(a + " needs " + e.valueName);
                if (e.check) {
                    // A check answers with what the option takes, or an empty string for a good
                    // value. WholeNumber(1, 9) given 12 ends the message with "takes a whole
                    // number from 1 to 9, got '12'".
                    if (std::string takes = e.check(*v); !takes.empty())
                        return Fail(a + " takes " + takes + ", got '" + *v + "'");
                }
                o.extra[a.substr(2)] = *v;
            }
        } else {
            return Fail("unknown option '" + a + "'");
        }
    }
    return r;
}
