#pragma once
// The game's sounds measured as they play: each Sounds/*.sfx of a resource folder loaded
// through the game's SoundBank and played alone through its mixer (master gain and limiter
// included) at its volume in the effect table, and each .music for one pass at the music
// source's volume; printed as a Markdown table.

#include <filesystem>
#include <string>
#include <vector>

struct SoundRow {
    std::string name;          // "se_002"
    bool inTable = false;      // the effect table (or the music source) gives its volume (else 1)
    double volume = 1.0;       // its table volume
    double seconds = 0.0;
    double loudness = 0.0, loudest = 0.0;            // LUFS: whole clip, loudest 120 ms
    double phoneLoudness = 0.0, phoneLoudest = 0.0;  // the same after the phone's high-pass
    double truePeak = 0.0;     // dBTP as it plays
};

class SoundTable {
public:
    static constexpr double kWindowSeconds = 0.12;

    // One row per Sounds/*.sfx of `resources`, by name; nothing when there is no Sounds folder.
    static std::vector<SoundRow> Measure(const std::filesystem::path& resources);
    static void Print(const std::vector<SoundRow>& rows);
};
