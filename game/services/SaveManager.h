#pragma once
// The player's progress: a typed front over the settings store. Every property reads or
// writes its key at the moment it is used; nothing is cached here.

#include <string>

#include "engine/platform/SettingsStore.h"
#include "game/services/LevelRecord.h"

class SaveManager {
public:
    static SaveManager& Instance();

    static constexpr const char* KEY_IS_SHOWED_HELP = "is_showed_help";
    static constexpr const char* KEY_IS_SHOWED_HELP2 = "is_showed_help2";
    static constexpr const char* KEY_CURRENT_LEVEL = "current_level";
    static constexpr const char* KEY_UNLOCKED_LEVEL = "unlocked_level";
    static constexpr const char* KEY_AD_POINT = "add_point";
    // The highest level a store may name: beyond any level table, and low enough that the
    // stage key (level x 10000 + depth) and the start grid's columns stay within an int.
    static constexpr int MAX_LEVEL = 9999;
    // The most ad points a store may hold: far more than play ever gathers between two
    // interstitials, and far enough below the int range for the game's sums on it.
    static constexpr int MAX_AD_POINT = 1000000;
    // The game was finished: the last level was cleared at least once (1 or 0).
    static constexpr const char* KEY_GAME_FINISHED = "game_finished";
    // Over all plays: game time spent in PLAY and CONTINUE (ms), and deaths.
    static constexpr const char* KEY_TOTAL_TIME_MS = "total_time_ms";
    static constexpr const char* KEY_TOTAL_DEATHS = "total_deaths";
    // A level's record keys, the level in two digits: "best_time_ms_03", "best_deaths_03".
    static std::string KeyBestTimeMs(int level);
    static std::string KeyBestDeaths(int level);
    // The levels whose record keys the clamp looks at.
    static constexpr int MAX_RECORD_LEVEL = 99;
    // How often the player has jumped and steered on their own, counted up to
    // HINT_LEARNED_COUNT: from there on the play hint for that move is never shown again.
    static constexpr const char* KEY_HINT_JUMP_COUNT = "hint_jump_count";
    static constexpr const char* KEY_HINT_STEER_COUNT = "hint_steer_count";
    static constexpr int HINT_LEARNED_COUNT = 3;
    // The player's settings (the settings window): music, sound effects and vibration on
    // (1, the default) or off (0); reduced motion (1) or not (0; absent: what the browser's
    // prefers-reduced-motion says, elsewhere not); the language chosen for the next start
    // ("" the system's, "en" or "ja").
    static constexpr const char* KEY_MUSIC_ON = "music_on";
    static constexpr const char* KEY_SOUND_ON = "sound_on";
    static constexpr const char* KEY_VIBRATION_ON = "vibration_on";
    static constexpr const char* KEY_MOTION_REDUCED = "motion_reduced";
    static constexpr const char* KEY_LANGUAGE = "language";

    // Booleans are stored as 1 and 0; only a stored 1 reads as true.
    bool IsShowedHelp() const;
    void IsShowedHelp(bool value);
    bool IsShowedHelp2() const;
    void IsShowedHelp2(bool value);
    // Every getter returns a value within its range, whatever the store holds, so that
    // nothing computes with a stored extreme (the game controller then fits the levels to
    // the tables).
    int CurrentLevel() const;  // default 1; 1 … MAX_LEVEL
    void CurrentLevel(int value);
    int UnlockedLevel() const;  // default 1; 1 … MAX_LEVEL
    void UnlockedLevel(int value);
    int AdPoint() const;  // default 1000, the cost of one interstitial; 0 … MAX_AD_POINT
    void AdPoint(int value);  // kept within 0 … MAX_AD_POINT
    // The level's record; no record when either key is absent or out of range.
    LevelRecord Record(int level) const;
    void Record(int level, const LevelRecord& record);
    bool IsGameFinished() const;  // default false
    void IsGameFinished(bool value);
    int TotalTimeMs() const;  // default 0; 0 … INT_MAX
    void TotalTimeMs(int value);
    int TotalDeaths() const;  // default 0; 0 … INT_MAX
    void TotalDeaths(int value);
    int HintJumpCount() const;  // default 0; 0 … HINT_LEARNED_COUNT
    void HintJumpCount(int value);  // kept within 0 … HINT_LEARNED_COUNT
    int HintSteerCount() const;  // default 0; 0 … HINT_LEARNED_COUNT
    void HintSteerCount(int value);  // kept within 0 … HINT_LEARNED_COUNT
    // The settings; a stored value other than 0 or 1 reads as the default.
    bool IsMusicOn() const;  // default true
    void IsMusicOn(bool value);
    bool IsSoundOn() const;  // default true
    void IsSoundOn(bool value);
    bool IsVibrationOn() const;  // default true
    void IsVibrationOn(bool value);
    bool IsMotionReduced() const;  // default: the platform's preference (MotionPreference)
    void IsMotionReduced(bool value);
    std::string Language() const;  // "", "en" or "ja"; anything else reads as ""
    void Language(const std::string& code);  // a code other than "en" or "ja" stores ""

    // Brings the stored values this class owns into their ranges, right after the store is
    // opened and before anything computes with them: the levels into 1 … MAX_LEVEL, add_point
    // into 0 … MAX_AD_POINT, a help flag other than 0 or 1 to 0 (what it reads as), a hint
    // count into 0 … HINT_LEARNED_COUNT, a negative total to 0, a setting other than 0 or 1
    // removed (it then reads as its default), a language other than "", "en" or "ja" to "", and a level's record with a
    // part absent or out of range (levels 1 … MAX_RECORD_LEVEL) to no record, both keys
    // removed. Each value (each record) changed logs one warning.
    // (Fitting the levels to the tables is the game controller's.)
    void ClampStoredValues();

    // Writes the store to persistent storage now; who calls it and why: docs/engine.md,
    // "When the store is saved" (every other change is saved at its frame's end).
    void Save();

private:
    SaveManager() = default;
    static SettingsStore& _Store() { return SettingsStore::Instance(); }
};
