#include "game/services/SaveManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/services/AdPoints.h"
#include "game/services/GameServices.h"

namespace {

// Replaces the integer under `key` by `fixed(value)` when that differs, with one warning. A
// value that is not a 32-bit integer already reads as the getter's default and stays.
template <typename Fix>
void FixStored(SettingsStore& store, const char* key, const std::string& fault, Fix fixed) {
    const int value = store.GetInt(key, 0);
    if (value != store.GetInt(key, 1)) return;  // absent, or not an integer
    const int in = fixed(value);
    if (in == value) return;
    store.SetInt(key, in);
    Log::Warning(std::string("Settings store: ") + key + " " + std::to_string(value) + " " + fault + "; it is now " +
                 std::to_string(in) + ".");
}

}  // namespace

SaveManager& SaveManager::Instance() {
    return GameServices::Current().save.GetOrMake([] { return new SaveManager(); });
}

bool SaveManager::IsShowedHelp() const { return _Store().GetInt(KEY_IS_SHOWED_HELP, 0) == 1; }
void SaveManager::IsShowedHelp(bool value) { _Store().SetInt(KEY_IS_SHOWED_HELP, value ? 1 : 0); }
bool SaveManager::IsShowedHelp2() const { return _Store().GetInt(KEY_IS_SHOWED_HELP2, 0) == 1; }
void SaveManager::IsShowedHelp2(bool value) { _Store().SetInt(KEY_IS_SHOWED_HELP2, value ? 1 : 0); }
int SaveManager::CurrentLevel() const { return _Store().GetInt(KEY_CURRENT_LEVEL, 1); }
void SaveManager::CurrentLevel(int value) { _Store().SetInt(KEY_CURRENT_LEVEL, value); }
int SaveManager::UnlockedLevel() const { return _Store().GetInt(KEY_UNLOCKED_LEVEL, 1); }
void SaveManager::UnlockedLevel(int value) { _Store().SetInt(KEY_UNLOCKED_LEVEL, value); }
int SaveManager::AdPoint() const {
    return std::clamp(_Store().GetInt(KEY_AD_POINT, ad_points::SHOW_INTERSTITIAL_AD_POINT), 0, MAX_AD_POINT);
}
void SaveManager::AdPoint(int value) { _Store().SetInt(KEY_AD_POINT, std::clamp(value, 0, MAX_AD_POINT)); }
int SaveManager::HintJumpCount() const { return std::clamp(_Store().GetInt(KEY_HINT_JUMP_COUNT, 0), 0, HINT_LEARNED_COUNT); }
void SaveManager::HintJumpCount(int value) { _Store().SetInt(KEY_HINT_JUMP_COUNT, std::clamp(value, 0, HINT_LEARNED_COUNT)); }
int SaveManager::HintSteerCount() const { return std::clamp(_Store().GetInt(KEY_HINT_STEER_COUNT, 0), 0, HINT_LEARNED_COUNT); }
void SaveManager::HintSteerCount(int value) { _Store().SetInt(KEY_HINT_STEER_COUNT, std::clamp(value, 0, HINT_LEARNED_COUNT)); }

void SaveManager::ClampStoredValues() {
    SettingsStore& store = _Store();
    FixStored(store, KEY_AD_POINT, "is not within 0 to " + std::to_string(MAX_AD_POINT),
              [](int v) { return std::clamp(v, 0, MAX_AD_POINT); });
    for (const char* flag : {KEY_IS_SHOWED_HELP, KEY_IS_SHOWED_HELP2}) {
        FixStored(store, flag, "is neither 0 nor 1", [](int v) { return v == 1 ? 1 : 0; });
    }
    for (const char* count : {KEY_HINT_JUMP_COUNT, KEY_HINT_STEER_COUNT}) {
        FixStored(store, count, "is not within 0 to " + std::to_string(HINT_LEARNED_COUNT),
                  [](int v) { return std::clamp(v, 0, HINT_LEARNED_COUNT); });
    }
}

void SaveManager::Save() { _Store().Save(); }
