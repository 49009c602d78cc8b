/*
 * Reads and writes the player's progress and settings as single keys of the settings store, and
 * repairs stored values that are out of range. Each property is a pair of overloads: the one
 * without an argument reads, the one with an argument writes. The getters bound what they read, so
 * callers get a value in range even before ClampStoredValues has run; that call corrects the store
 * itself and logs what it changed. The helpers choose the default they pass to the store so that
 * an absent or mistyped value gives itself away.
 */
#include "game/services/SaveManager.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/MotionPreference.h"
#include "game/services/AdPoints.h"
#include "game/services/GameServices.h"

namespace {

// Replaces the integer under `key` by `fixed(value)` when that differs, with one warning. A
// value that is not a 32-bit integer already reads as the getter's default and stays.
template <typename Fix>
void FixStored(SettingsStore& store, const char* key, const std::string& fault, Fix fixed) {
    // Read twice with different defaults: a stored integer gives the same answer both times, while
    // an absent or mistyped value gives 0 and then 1. No integer has to be set aside as a marker
    // for "absent".
    const int value = store.GetInt(key, 0);
    if (value != store.GetInt(key, 1)) return;  // absent, or not an integer
    const int in = fixed(value);
    if (in == value) return;
    store.SetInt(key, in);
    Log::Warning(std::string("Settings store: ") + key + " " + std::to_string(value) + " " + fault + "; it is now " +
                 std::to_string(in) + ".");
}

// Pads to at least two digits: level 3 gives "03", level 100 gives "100". Sixteen bytes hold any
// int with its sign and terminator.
std::string RecordKey(const char* prefix, int level) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", level);
    return prefix + std::string(digits);
}

// The stored text of a key, for a warning ("absent" when there is none).
std::string StoredText(const SettingsStore& store, const std::string& key) {
    // Asked first, because the two reads below cannot tell an absent key from one that holds no
    // integer.
    if (!store.HasKey(key)) return "absent";
    const int value = store.GetInt(key, 0);
    return value == store.GetInt(key, 1) ? std::to_string(value) : "not a 32-bit integer";
}

// A record kept only whole: both keys in range, or neither key, with one warning.
void FixStoredRecord(SettingsStore& store, int level) {
    const std::string timeKey = SaveManager::KeyBestTimeMs(level);
    const std::string deathsKey = SaveManager::KeyBestDeaths(level);
    const bool hasTime = store.HasKey(timeKey);
    const bool hasDeaths = store.HasKey(deathsKey);
    // A level never cleared has neither key; that is normal and logs nothing.
    if (!hasTime && !hasDeaths) return;
    // An absent or mistyped part reads as NONE, which lies outside both ranges, so the one range
    // test below also catches half a record.
    const int time = store.GetInt(timeKey, LevelRecord::NONE);
    const int deaths = store.GetInt(deathsKey, LevelRecord::NONE);
    if (LevelRecord::IsTimeInRange(time) && LevelRecord::IsDeathsInRange(deaths)) return;
    // Logged before the keys are deleted, since StoredText reads them again.
    Log::Warning("Settings store: the record of level " + std::to_string(level) + " (" + timeKey + " " +
                 StoredText(store, timeKey) + ", " + deathsKey + " " + StoredText(store, deathsKey) +
                 ") is not within 1 to " + std::to_string(LevelRecord::MAX_TIME_MS) + " ms and 0 to " +
                 std::to_string(LevelRecord::MAX_DEATHS) + " deaths; the level has no record now.");
    // Both keys go even when one is good: a time of 42000 with 10000 deaths loses the time too.
    store.DeleteKey(timeKey);
    store.DeleteKey(deathsKey);
}

// A setting that is not 0 or 1 is removed, so that it reads as its default; a language that is
// not "", "en" or "ja" becomes "" (the system's). Each logs one warning.
void FixStoredSettings(SettingsStore& store) {
    for (const char* key : {SaveManager::KEY_MUSIC_ON, SaveManager::KEY_SOUND_ON, SaveManager::KEY_VIBRATION_ON,
                            SaveManager::KEY_MOTION_REDUCED}) {
        // A value that is no integer reads as -1 and is removed like any wrong number; an absent
        // key also reads as -1 but is let through by HasKey.
        const int value = store.GetInt(key, -1);
        if (!store.HasKey(key) || value == 0 || value == 1) continue;
        Log::Warning("Settings store: " + std::string(key) + " " + StoredText(store, key) + " is neither 0 nor 1; it is removed.");
        store.DeleteKey(key);
    }
    const char* lang = SaveManager::KEY_LANGUAGE;
    if (!store.HasKey(lang)) return;
    // The key exists here, so "?" comes back for a value that is not a text, and it fails the test
    // below as an unknown code does.
    const std::string code = store.GetString(lang, "?");
    if (code.empty() || code == "en" || code == "ja") return;
    // A real text reads the same under either default, even a stored "?"; anything else changes
    // from "?" to "" and is shown as not a text.
    const std::string shown = code == store.GetString(lang, "") ? "\"" + code + "\"" : "(not a text)";
    Log::Warning("Settings store: " + std::string(lang) + " " + shown + " is not \"\", \"en\" or \"ja\"; it is now \"\".");
    store.SetString(lang, "");
}

}  // namespace

std::string SaveManager::KeyBestTimeMs(int level) { return RecordKey("best_time_ms_", level); }
std::string SaveManager::KeyBestDeaths(int level) { return RecordKey("best_deaths_", level); }

// The lambda stands inside a member function, so it may call the private constructor. The
// reference is good only until GameServices::Reset; fetch it anew rather than keep it.
SaveManager& SaveManager::Instance() {
    return GameServices::Current().save.GetOrMake([] { return new SaveManager(); });
}

bool SaveManager::IsShowedHelp() const { return _Store().GetInt(KEY_IS_SHOWED_HELP, 0) == 1; }
void SaveManager::IsShowedHelp(bool value) { _Store().SetInt(KEY_IS_SHOWED_HELP, value ? 1 : 0); }
bool SaveManager::IsShowedHelp2() const { return _Store().GetInt(KEY_IS_SHOWED_HELP2, 0) == 1; }
void SaveManager::IsShowedHelp2(bool value) { _Store().SetInt(KEY_IS_SHOWED_HELP2, value ? 1 : 0); }
int SaveManager::CurrentLevel() const { return std::clamp(_Store().GetInt(KEY_CURRENT_LEVEL, 1), 1, MAX_LEVEL); }
// Stores the level as given, unlike the ad point and hint setters; the bounding is left to the
// getter and ClampStoredValues.
void SaveManager::CurrentLevel(int value) { _Store().SetInt(KEY_CURRENT_LEVEL, value); }
int SaveManager::UnlockedLevel() const { return std::clamp(_Store().GetInt(KEY_UNLOCKED_LEVEL, 1), 1, MAX_LEVEL); }
void SaveManager::UnlockedLevel(int value) { _Store().SetInt(KEY_UNLOCKED_LEVEL, value); }
int SaveManager::AdPoint() const {
    return std::clamp(_Store().GetInt(KEY_AD_POINT, ad_points::SHOW_INTERSTITIAL_AD_POINT), 0, MAX_AD_POINT);
}
void SaveManager::AdPoint(int value) { _Store().SetInt(KEY_AD_POINT, std::clamp(value, 0, MAX_AD_POINT)); }
int SaveManager::HintJumpCount() const { return std::clamp(_Store().GetInt(KEY_HINT_JUMP_COUNT, 0), 0, HINT_LEARNED_COUNT); }
// The clamp lets a caller write the count plus one without checking: at 3, writing 4 stores 3
// again.
void SaveManager::HintJumpCount(int value) { _Store().SetInt(KEY_HINT_JUMP_COUNT, std::clamp(value, 0, HINT_LEARNED_COUNT)); }
int SaveManager::HintSteerCount() const { return std::clamp(_Store().GetInt(KEY_HINT_STEER_COUNT, 0), 0, HINT_LEARNED_COUNT); }
void SaveManager::HintSteerCount(int value) { _Store().SetInt(KEY_HINT_STEER_COUNT, std::clamp(value, 0, HINT_LEARNED_COUNT)); }

namespace {
// A setting stored as 0 or 1; anything else (absent, another number, another type) is `def`.
bool StoredFlag(const SettingsStore& store, const char* key, bool def) {
    // The default -1 is neither flag value, so an absent key falls through to `def`.
    const int value = store.GetInt(key, -1);
    return value == 1 || value == 0 ? value == 1 : def;
}
bool IsLanguageCode(const std::string& code) { return code == "en" || code == "ja"; }
}  // namespace

bool SaveManager::IsMusicOn() const { return StoredFlag(_Store(), KEY_MUSIC_ON, true); }
void SaveManager::IsMusicOn(bool value) { _Store().SetInt(KEY_MUSIC_ON, value ? 1 : 0); }
bool SaveManager::IsSoundOn() const { return StoredFlag(_Store(), KEY_SOUND_ON, true); }
void SaveManager::IsSoundOn(bool value) { _Store().SetInt(KEY_SOUND_ON, value ? 1 : 0); }
bool SaveManager::IsVibrationOn() const { return StoredFlag(_Store(), KEY_VIBRATION_ON, true); }
void SaveManager::IsVibrationOn(bool value) { _Store().SetInt(KEY_VIBRATION_ON, value ? 1 : 0); }
bool SaveManager::IsMotionReduced() const {
    // The platform is asked at each read, but its answer counts only while no valid flag is
    // stored; once the setter has run, the player's choice wins.
    return StoredFlag(_Store(), KEY_MOTION_REDUCED, MotionPreference::PrefersReduced());
}
void SaveManager::IsMotionReduced(bool value) { _Store().SetInt(KEY_MOTION_REDUCED, value ? 1 : 0); }
std::string SaveManager::Language() const {
    const std::string code = _Store().GetString(KEY_LANGUAGE, "");
    return IsLanguageCode(code) ? code : "";
}
void SaveManager::Language(const std::string& code) { _Store().SetString(KEY_LANGUAGE, IsLanguageCode(code) ? code : ""); }

LevelRecord SaveManager::Record(int level) const {
    const int time = _Store().GetInt(KeyBestTimeMs(level), LevelRecord::NONE);
    const int deaths = _Store().GetInt(KeyBestDeaths(level), LevelRecord::NONE);
    // One bad part drops both, so a caller gets a whole record or none. NONE itself is out of
    // range, which covers absent keys.
    if (!LevelRecord::IsTimeInRange(time) || !LevelRecord::IsDeathsInRange(deaths)) return {};
    return {time, deaths};
}
// Writes both parts without a range check, so pass a record that exists, such as the result of
// LevelRecord::AfterClear. An empty one would store -1 twice: Record reads that as no record, but
// the next clamp warns and removes the keys.
void SaveManager::Record(int level, const LevelRecord& record) {
    _Store().SetInt(KeyBestTimeMs(level), record.timeMs);
    _Store().SetInt(KeyBestDeaths(level), record.deaths);
}
bool SaveManager::IsGameFinished() const { return _Store().GetInt(KEY_GAME_FINISHED, 0) == 1; }
void SaveManager::IsGameFinished(bool value) { _Store().SetInt(KEY_GAME_FINISHED, value ? 1 : 0); }
int SaveManager::TotalTimeMs() const { return std::max(0, _Store().GetInt(KEY_TOTAL_TIME_MS, 0)); }
void SaveManager::TotalTimeMs(int value) { _Store().SetInt(KEY_TOTAL_TIME_MS, std::max(0, value)); }
int SaveManager::TotalDeaths() const { return std::max(0, _Store().GetInt(KEY_TOTAL_DEATHS, 0)); }
void SaveManager::TotalDeaths(int value) { _Store().SetInt(KEY_TOTAL_DEATHS, std::max(0, value)); }

// A second run changes and logs nothing, because each fix leaves behind a value that it accepts
// itself.
void SaveManager::ClampStoredValues() {
    SettingsStore& store = _Store();
    for (const char* level : {KEY_CURRENT_LEVEL, KEY_UNLOCKED_LEVEL}) {
        FixStored(store, level, "is not within 1 to " + std::to_string(MAX_LEVEL),
                  [](int v) { return std::clamp(v, 1, MAX_LEVEL); });
    }
    FixStored(store, KEY_AD_POINT, "is not within 0 to " + std::to_string(MAX_AD_POINT),
              [](int v) { return std::clamp(v, 0, MAX_AD_POINT); });
    for (const char* flag : {KEY_IS_SHOWED_HELP, KEY_IS_SHOWED_HELP2}) {
        // Not a clamp: the getters take only 1 as true, so a stored 2 must become 0. Clamping it
        // to 1 would turn a flag that reads as false into true.
        FixStored(store, flag, "is neither 0 nor 1", [](int v) { return v == 1 ? 1 : 0; });
    }
    FixStored(store, KEY_GAME_FINISHED, "is neither 0 nor 1", [](int v) { return v == 1 ? 1 : 0; });
    for (const char* total : {KEY_TOTAL_TIME_MS, KEY_TOTAL_DEATHS}) {
        FixStored(store, total, "is negative", [](int v) { return std::max(0, v); });
    }
    // Keys of levels above MAX_RECORD_LEVEL are not visited; for those the range check in Record
    // still applies on reading.
    for (int level = 1; level <= MAX_RECORD_LEVEL; ++level) FixStoredRecord(store, level);
    // Bad switches are removed rather than set to 0, so music and sound come back on and reduced
    // motion follows the platform again.
    FixStoredSettings(store);
    for (const char* count : {KEY_HINT_JUMP_COUNT, KEY_HINT_STEER_COUNT}) {
        FixStored(store, count, "is not within 0 to " + std::to_string(HINT_LEARNED_COUNT),
                  [](int v) { return std::clamp(v, 0, HINT_LEARNED_COUNT); });
    }
}

void SaveManager::Save() { _Store().Save(); }
