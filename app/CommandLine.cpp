/*
 * Turns the argument list into an Options value or one line of error text. A static table pairs
 * each option name with a function that checks its text and stores the result. Parse looks every
 * option up there, takes the next argument as its value where the table asks for one, and stops at
 * the first thing it can't accept. Combinations that exclude or need each other are checked only
 * after the loop, so the order of options on the command line doesn't matter.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>

namespace {

// The whole text must be consumed: "30x" leaves `end` on the 'x' and is refused. `out` is written
// even when the result is false, so callers pass a local and copy it only on success.
bool ParseInt(const std::string& text, long min, long max, long& out) {
    // strtol would read nothing from an empty text and leave `end` on its terminator, which would
    // pass for a complete 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but doesn't clear it on success, so an old error would refuse
    // a good number.
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && out >= min && out <= max;
}

// A finite number from `min` (or above it, without `minIncluded`) to `max`: nan and inf never.
bool ParseReal(const std::string& text, double min, bool minIncluded, double max, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The isfinite test has to be explicit, because every comparison with nan is false and would
    // let it through. It also refuses "1e999", which overflows to infinity.
    if (*end != '\0' || !std::isfinite(v) || v > max || v < min || (!minIncluded && v == min)) return false;
    out = v;
    return true;
}

// 0 … 2^64 - 1 in decimal digits; a larger number is refused, not saturated.
bool ParseSeed(const std::string& text, std::uint64_t& out) {
    // The digits-only test comes first because strtoull accepts a minus sign and would turn "-1"
    // into 18446744073709551615.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    static_assert(sizeof v == sizeof out);
    // On overflow strtoull returns the largest value, which is also a valid seed, so only errno
    // tells the two apart.
    if (errno == ERANGE) return false;
    out = static_cast<std::uint64_t>(v);
    return true;
}

// Splits at the first 'x': "450x800" gives 450 and 800, while "450x800x2" fails because "800x2"
// isn't a whole number. The options change only once both sides have passed.
bool ParseScreen(Options& o, const std::string& text) {
    const std::size_t x = text.find('x');
    long w = 0;
    long h = 0;
    if (x == std::string::npos || !ParseInt(text.substr(0, x), 1, Options::kMaxScreenSide, w) ||
        !ParseInt(text.substr(x + 1), 1, Options::kMaxScreenSide, h)) {
        return false;
    }
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    o.screenGiven = true;
    return true;
}

// T,R,B,L: four whole pixels from 0 to 4096.
bool ParseSafeArea(Options& o, const std::string& text) {
    std::array<int, 4> insets{};
    std::size_t start = 0;
    for (std::size_t i = 0; i < insets.size(); ++i) {
        // The last inset takes all the remaining text, so a fifth number is refused: in
        // "59,0,34,0,7" the fourth piece is "0,7".
        const std::size_t comma = i + 1 < insets.size() ? text.find(',', start) : text.size();
        long v = 0;
        if (comma == std::string::npos || !ParseInt(text.substr(start, comma - start), 0, Options::kMaxScreenSide, v)) {
            return false;
        }
        insets[i] = static_cast<int>(v);
        start = comma + 1;
    }
    o.safeArea = insets;
    return true;
}

struct OptionEntry {
    const char* name;
    bool takesValue;
    // False refuses the value. Some entries have stored it by then, which does no harm because
    // Parse drops the whole Options on failure.
    std::function<bool(Options&, const std::string&)> apply;
    const char* expected;
};

// Built on the first call and kept for the program's life, so Parse can hold a pointer to an
// entry.
const std::vector<OptionEntry>& Specs() {
    static const std::vector<OptionEntry> specs = {
        {"--headless", false, [](Options& o, const std::string&) { return o.headless = true; }, ""},
        {"--fps", true,
         [](Options& o, const std::string& v) {
             long n = 0;
             if (!ParseInt(v, 1, Options::kMaxFps, n)) return false;
             o.fps = static_cast<int>(n);
             return true;
         },
         "a frame rate from 1 to 1000"},
        {"--screen", true, ParseScreen, "WxH in pixels, each from 1 to 4096, for example 450x800"},
        {"--safe-area", true, ParseSafeArea,
         "T,R,B,L: the safe area's insets in pixels, each from 0 to 4096, for example 59,0,34,0"},
        {"--resources", true, [](Options& o, const std::string& v) { o.resources = v; return !v.empty(); }, "a folder"},
        {"--data-dir", true, [](Options& o, const std::string& v) { o.dataDir = v; return !v.empty(); }, "a folder"},
        {"--lang", true, [](Options& o, const std::string& v) { o.lang = v; return v == "en" || v == "ja"; }, "en or ja"},
        {"--seed", true,
         [](Options& o, const std::string& v) {
             std::uint64_t seed = 0;
             if (!ParseSeed(v, seed)) return false;
             o.seed = seed;
             return true;
         },
         "an integer from 0 to 18446744073709551615"},
        {"--ads", true, [](Options& o, const std::string& v) { o.ads = v; return true; }, "KEY=VALUE,..."},
        {"--script", true, [](Options& o, const std::string& v) { o.script = v; return !v.empty(); }, "a script file"},
        {"--autoplay", false, [](Options& o, const std::string&) { return o.autoplay = true; }, ""},
        {"--autoplay-learn", false, [](Options& o, const std::string&) { return o.autoplay = o.autoplayLearn = true; }, ""},
        {"--autoplay-fall-gaps", false,
         [](Options& o, const std::string&) { return o.autoplay = o.autoplayFallGaps = true; }, ""},
        {"--autoplay-mistakes", true,
         [](Options& o, const std::string& v) {
             double p = 0.0;
             if (!ParseReal(v, 0.0, true, 1.0, p)) return false;
             // Unlike the learn and fall-gaps options, this doesn't switch autoplay on.
             o.autoplayMistakes = p;
             return true;
         },
         "a chance from 0 to 1"},
        {"--audio-out", true, [](Options& o, const std::string& v) { o.audioOut = v; return !v.empty(); },
         "a WAV file to write"},
        {"--trace", true, [](Options& o, const std::string& v) { o.trace = v; return !v.empty(); }, "a file, or - for standard output"},
        {"--max-seconds", true,
         [](Options& o, const std::string& v) {
             double s = 0.0;
             if (!ParseReal(v, 0.0, false, Options::kMaxSeconds, s)) return false;
             o.maxSeconds = s;
             return true;
         },
         "seconds above 0 and at most 1000000000"},
        {"--help", false, [](Options& o, const std::string&) { return o.help = true; }, ""},
    };
    return specs;
}

}  // namespace

std::optional<Options> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    Options options;
    bool mistakes = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Notes that the option was given, whatever its value, so a chance of 0 still counts for
        // the exclusions below.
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
            // Stepping `i` keeps the value from being read as an option, even when it begins with
            // dashes.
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
    // Learning together with mistakes has already returned above, so exactly one of the two
    // applies here and the message can name it.
    if (options.autoplayFallGaps && (options.autoplayLearn || mistakes)) {
        error = std::string("--autoplay-fall-gaps and ") + (options.autoplayLearn ? "--autoplay-learn" : "--autoplay-mistakes") +
                " exclude each other";
        return std::nullopt;
    }
    if (!options.audioOut.empty() && !options.headless) {
        error = "--audio-out needs --headless (a window plays its sound on the device)";
        return std::nullopt;
    }
    return options;
}

// This text isn't built from the option table, so a change to an option there has to be repeated
// here.
const char* CommandLine::Usage() {
    return "usage: depthrun [--headless] [--fps N] [--screen WxH] [--safe-area T,R,B,L] [--resources DIR]\n"
           "                [--data-dir DIR] [--lang en|ja] [--seed N] [--ads KEY=VALUE,...] [--script FILE]\n"
           "                [--autoplay] [--autoplay-mistakes P | --autoplay-learn | --autoplay-fall-gaps]\n"
           "                [--trace FILE|-] [--max-seconds S] [--audio-out FILE.wav]\n";
}
