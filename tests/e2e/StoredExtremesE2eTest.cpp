// Every key the game keeps in its store, holding the extremes a hand or another program could
// leave there: the ends of the int range, numbers beyond 32 bits, fractions, strings and other
// JSON. The real executable reads each value within its range before anything computes with
// it, and the bot plays a level to its clear. The sanitizer build runs this on its own binary,
// where an overflow on the way is a report and a failed run.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/e2e/E2eRun.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

using e2e::Quote;
using e2e::ReadFile;
using e2e::RunResult;

namespace {

constexpr int kLevels = 20;  // of the shipped tables

// A stored key and the range its integer must be in after a run (the game's own writes and
// the clamps at opening).
struct Key {
    std::string name;
    long long lo, hi;
};

std::string Two(int level) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", level);
    return digits;
}

std::vector<Key> StoredKeys() {
    std::vector<Key> keys = {
        {"is_showed_help", 0, 1},   {"is_showed_help2", 0, 1},  {"current_level", 1, kLevels},
        {"unlocked_level", 1, kLevels}, {"add_point", 0, 1000000}, {"game_finished", 0, 1},
        {"total_time_ms", 0, 2147483647}, {"total_deaths", 0, 2147483647}, {"hint_jump_count", 0, 3},
        {"hint_steer_count", 0, 3}, {"music_on", 0, 1}, {"sound_on", 0, 1}, {"vibration_on", 0, 1},
        {"motion_reduced", 0, 1},
        // The language of the next start: a text, so no integer range.
        {"language", 1, 0},
    };
    // Each level's record, also of levels beyond the tables up to the clamp's reach.
    for (int level : {1, 2, 3, 10, 19, 20, 21, 99}) {
        keys.push_back({"best_time_ms_" + Two(level), 1, 360000000});
        keys.push_back({"best_deaths_" + Two(level), 0, 9999});
    }
    // The in-house window's last showing time of each app of the catalogue, and one more: a
    // text, so no integer range.
    for (const char* index : {"000", "001", "002", "003"}) keys.push_back({std::string("_IN_HOUSE_ADS_LAST_SHOW_TIME_") + index, 1, 0});
    return keys;
}

struct StoredExtremes : e2e::ScratchTest {
    StoredExtremes() : ScratchTest("extremes") {}

    // Every key holds `value` (a JSON text); the bot plays the level the store opens on to its
    // clear and then on for the wipe, an interstitial slot and the ending, if they come. Stage
    // select is drawn before and after, with the records and texts the values gave.
    RunResult PlayOn(const std::string& value) {
        std::string store = "{";
        for (const Key& key : StoredKeys()) store += (store.size() > 1 ? ", \"" : "\"") + key.name + "\": " + value;
        std::ofstream(dir / "data" / "settings.json", std::ios::trunc) << store << "}";
        const fs::path script = dir / "play.script";
        std::ofstream(script, std::ios::trunc) << "until phase STAGE_SELECT timeout 5\nscreenshot " << (dir / "before.png").string()
                                               << "\nframes 1\nuntil phase CLEAR timeout 120\nwait 15\nscreenshot "
                                               << (dir / "after.png").string() << "\nframes 1\n";
        const std::string cmd = "timeout -s KILL 300 " + Quote(DEPTHRUN_BINARY) + " --headless --seed 3 --ads init=never --data-dir " +
                                Quote((dir / "data").string()) + " --trace " + Quote((dir / "trace.jsonl").string()) +
                                " --autoplay --script " + Quote(script.string());
        return e2e::Run(cmd, dir / "trace.jsonl", dir / "stderr.txt");
    }
};

TEST_F(StoredExtremes, EveryStoredKeyAtEveryExtremeReadsInRangeAndTheGamePlays) {
    const char* const values[] = {
        // The ends of the int range and the values beside 0.
        "-2147483648", "-2147483647", "-1", "0", "1", "2147483646", "2147483647",
        // The records' own bounds (100 hours, 9999 deaths), shown on stage select.
        "9999", "360000000",
        // Beyond 32 bits, signed and unsigned.
        "2147483648", "-2147483649", "9223372036854775807", "-9223372036854775808", "18446744073709551615",
        // Fractions, and numbers far out of every range.
        "0.5", "1.0", "-1e308", "1e308",
        // Texts: a number as text, and the in-house window's times at the ends of the calendar.
        "\"7\"", "\"9999-12-31T23:59:59\"", "\"0001-01-01T00:00:00\"", "\"\"",
        // Other JSON.
        "true", "null", "[1]", "{\"a\": 1}",
    };
    for (const char* value : values) {
        SCOPED_TRACE(std::string("every key ") + value);
        const RunResult run = PlayOn(value);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        EXPECT_TRUE(run.Has("end", "reason", "script")) << run.err;
        EXPECT_TRUE(run.Has("analytics", "name", "gameClear"));
        EXPECT_TRUE(run.Logged("error").empty()) << run.Logged("error").front();
        for (const char* shot : {"before.png", "after.png"}) EXPECT_EQ(ReadFile(dir / shot).substr(1, 3), "PNG") << shot;
        // Every integer the store holds now is within its key's range.
        const Json saved = Json::parse(ReadFile(dir / "data" / "settings.json"), nullptr, false);
        ASSERT_TRUE(saved.is_object());
        for (const Key& key : StoredKeys()) {
            if (key.lo > key.hi || !saved.contains(key.name) || !saved[key.name].is_number_integer()) continue;
            const Json& stored = saved[key.name];
            // A value beyond 32 bits reads as the key's default and is kept as it was.
            if (stored.is_number_unsigned() && stored.get<unsigned long long>() > 2147483647ull) continue;
            const long long v = stored.get<long long>();
            if (v < -2147483648ll || v > 2147483647ll) continue;
            EXPECT_GE(v, key.lo) << key.name;
            EXPECT_LE(v, key.hi) << key.name;
        }
    }
}

}  // namespace
