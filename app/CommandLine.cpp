#include "app/CommandLine.h"

#include <cstdlib>
#include <functional>

namespace {

bool ParseInt(const std::string& text, long min, long max, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && out >= min && out <= max;
}

bool ParseScreen(Options& o, const std::string& text) {
    const std::size_t x = text.find('x');
    long w = 0;
    long h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, 16384, w) || !ParseInt(text.substr(x + 1), 1, 16384, h)) {
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

struct OptionEntry {
    const char* name;
    bool takesValue;
    std::function<bool(Options&, const std::string&)> apply;
    const char* expected;
};

const std::vector<OptionEntry>& Specs() {
    static const std::vector<OptionEntry> specs = {
        {"--headless", false, [](Options& o, const std::string&) { return o.headless = true; }, ""},
        {"--fps", true,
         [](Options& o, const std::string& v) {
             long n = 0;
             if (!ParseInt(v, 1, 1000, n)) return false;
             o.fps = static_cast<int>(n);
             return true;
         },
         "a frame rate from 1 to 1000"},
        {"--screen", true, ParseScreen, "WxH in pixels, for example 450x800"},
        {"--resources", true, [](Options& o, const std::string& v) { o.resources = v; return !v.empty(); }, "a folder"},
        {"--data-dir", true, [](Options& o, const std::string& v) { o.dataDir = v; return !v.empty(); }, "a folder"},
        {"--lang", true, [](Options& o, const std::string& v) { o.lang = v; return v == "en" || v == "ja"; }, "en or ja"},
        {"--seed", true,
         [](Options& o, const std::string& v) {
             if (v.empty() || v.find_first_not_of("0123456789") != std::string::npos) return false;
             o.seed = std::strtoull(v.c_str(), nullptr, 10);
             return true;
         },
         "a non-negative integer"},
        {"--ads", true, [](Options& o, const std::string& v) { o.ads = v; return true; }, "KEY=VALUE,..."},
        {"--script", true, [](Options& o, const std::string& v) { o.script = v; return !v.empty(); }, "a script file"},
        {"--autoplay", false, [](Options& o, const std::string&) { return o.autoplay = true; }, ""},
        {"--autoplay-learn", false, [](Options& o, const std::string&) { return o.autoplay = o.autoplayLearn = true; }, ""},
        {"--autoplay-mistakes", true,
         [](Options& o, const std::string& v) {
             char* end = nullptr;
             const double p = std::strtod(v.c_str(), &end);
             if (v.empty() || *end != '\0' || !(p >= 0.0 && p <= 1.0)) return false;
             o.autoplayMistakes = p;
             return true;
         },
         "a chance from 0 to 1"},
        {"--trace", true, [](Options& o, const std::string& v) { o.trace = v; return !v.empty(); }, "a file, or - for standard output"},
        {"--max-seconds", true,
         [](Options& o, const std::string& v) {
             char* end = nullptr;
             const double s = std::strtod(v.c_str(), &end);
             if (v.empty() || *end != '\0' || !(s > 0.0)) return false;
             o.maxSeconds = s;
             return true;
         },
         "seconds of game time above 0"},
        {"--help", false, [](Options& o, const std::string&) { return o.help = true; }, ""},
    };
    return specs;
}

}  // namespace

std::optional<Options> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    bool mistakes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        mistakes = mistakes || args[i] == "--autoplay-mistakes";
        const OptionEntry* option = nullptr;
        for (const OptionEntry& s : Specs()) {
            if (args[i] == s.name) option = &s;
        }
        if (!option) {
            error = "unknown option '" + args[i] + "'";
            return std::nullopt;
        }
        std::string value;
        if (option->takesValue) {
            if (i + 1 >= args.size()) {
                error = std::string(option->name) + " needs " + option->expected;
                return std::nullopt;
            }
            value = args[++i];
        }
        if (!option->apply(options, value)) {
            error = std::string(option->name) + " needs " + option->expected + ", not '" + value + "'";
            return std::nullopt;
        }
    }
    if (options.autoplayLearn && mistakes) {
        error = "--autoplay-learn and --autoplay-mistakes exclude each other";
        return std::nullopt;
    }
    return options;
}

const char* CommandLine::Usage() {
    return "usage: depthrun [--headless] [--fps N] [--screen WxH] [--resources DIR] [--data-dir DIR]\n"
           "                [--lang en|ja] [--seed N] [--ads KEY=VALUE,...] [--script FILE] [--autoplay]\n"
           "                [--autoplay-mistakes P | --autoplay-learn] [--trace FILE|-] [--max-seconds S]\n";
}
