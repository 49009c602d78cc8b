#pragma once
// The player's progress: a typed front over the settings store. Every property reads or
// writes its key at the moment it is used; nothing is cached here.

#include "engine/platform/SettingsStore.h"

class SaveManager {
public:
    static SaveManager& Instance();

    static constexpr const char* KEY_IS_SHOWED_HELP = "is_showed_help";
    static constexpr const char* KEY_IS_SHOWED_HELP2 = "is_showed_help2";
    static constexpr const char* KEY_CURRENT_LEVEL = "current_level";
    static constexpr const char* KEY_UNLOCKED_LEVEL = "unlocked_level";
    static constexpr const char* KEY_AD_POINT = "add_point";

    // Booleans are stored as 1 and 0; only a stored 1 reads as true.
    bool IsShowedHelp() const;
    void IsShowedHelp(bool value);
    bool IsShowedHelp2() const;
    void IsShowedHelp2(bool value);
    int CurrentLevel() const;  // default 1
    void CurrentLevel(int value);
    int UnlockedLevel() const;  // default 1
    void UnlockedLevel(int value);
    int AdPoint() const;  // default 1000, the cost of one interstitial
    void AdPoint(int value);

    // Writes the store to persistent storage.
    void Save();

private:
    SaveManager() = default;
    static SettingsStore& _Store() { return SettingsStore::Instance(); }
};
