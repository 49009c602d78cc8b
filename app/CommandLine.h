#pragma once
// The game's command line (see README.md, "Command line").

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

struct Options {
    static constexpr long kMaxFps = 1000;
    static constexpr long kMaxScreenSide = 4096;  // pixels; a screenshot of 4096x4096 is 64 MB
    // About 31 years: a run's frame count and clock stay far inside their ranges.
    static constexpr double kMaxSeconds = 1e9;

    bool headless = false;
    int fps = 60;
    int width = 450;
    int height = 800;
    bool screenGiven = false;  // --screen was given: the window opens at that size, not the saved one
    // --safe-area T,R,B,L: the insets of the screen's safe area in pixels (a notch, a home bar)
    std::optional<std::array<int, 4>> safeArea;
    std::string resources;  // empty: the game's own
    std::string dataDir;    // empty: the per-user folder
    std::string lang;       // "", "en" or "ja"
    std::optional<std::uint64_t> seed;
    std::string ads;        // KEY=VALUE,... for the ad network stand-in
    std::string script;
    bool autoplay = false;
    double autoplayMistakes = 0.0;  // the bot's chance per choice of taking the wrong side
    bool autoplayLearn = false;     // the bot knows no route and learns each look's side
    bool autoplayFallGaps = false;  // the bot drops into each gap of the route instead of jumping it
    std::string trace;      // "-" for standard output
    std::string audioOut;   // headless: a WAV file of what the player would hear
    std::optional<double> maxSeconds;
    bool help = false;
};

class CommandLine {
public:
    // Parses the arguments after the program name; on error returns nothing and sets `error`.
    static std::optional<Options> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};
