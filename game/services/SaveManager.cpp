#include "game/services/SaveManager.h"

#include "game/services/AdManager.h"

SaveManager& SaveManager::Instance() {
    static SaveManager instance;
    return instance;
}

bool SaveManager::IsShowedHelp() const { return _Store().GetInt(KEY_IS_SHOWED_HELP, 0) == 1; }
void SaveManager::IsShowedHelp(bool value) { _Store().SetInt(KEY_IS_SHOWED_HELP, value ? 1 : 0); }
bool SaveManager::IsShowedHelp2() const { return _Store().GetInt(KEY_IS_SHOWED_HELP2, 0) == 1; }
void SaveManager::IsShowedHelp2(bool value) { _Store().SetInt(KEY_IS_SHOWED_HELP2, value ? 1 : 0); }
int SaveManager::CurrentLevel() const { return _Store().GetInt(KEY_CURRENT_LEVEL, 1); }
void SaveManager::CurrentLevel(int value) { _Store().SetInt(KEY_CURRENT_LEVEL, value); }
int SaveManager::UnlockedLevel() const { return _Store().GetInt(KEY_UNLOCKED_LEVEL, 1); }
void SaveManager::UnlockedLevel(int value) { _Store().SetInt(KEY_UNLOCKED_LEVEL, value); }
int SaveManager::AdPoint() const { return _Store().GetInt(KEY_AD_POINT, AdManager::SHOW_INTERSTITIAL_AD_POINT); }
void SaveManager::AdPoint(int value) { _Store().SetInt(KEY_AD_POINT, value); }
void SaveManager::Save() { _Store().Save(); }
