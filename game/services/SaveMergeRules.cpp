/*
 * Gives the settings store a merge rule and a valid range for the progress values that may move in
 * one direction only.
 */
#include "game/services/SaveMergeRules.h"

#include <string>

#include "engine/platform/SettingsStore.h"
#include "game/services/LevelRecord.h"
#include "game/services/SaveManager.h"

void SaveMergeRules::Register(int levelCount) {
    using Merge = SettingsStore::Merge;
    SettingsStore& store = SettingsStore::Instance();
    // The higher value wins: 7 here and 9 in the file give 9.
    store.SetMergeRule(SaveManager::KEY_UNLOCKED_LEVEL, Merge::Max, 1, levelCount);
    store.SetMergeRule(SaveManager::KEY_GAME_FINISHED, Merge::Max, 0, 1);
    store.SetMergeRule(SaveManager::KEY_HINT_JUMP_COUNT, Merge::Max, 0, SaveManager::HINT_LEARNED_COUNT);
    store.SetMergeRule(SaveManager::KEY_HINT_STEER_COUNT, Merge::Max, 0, SaveManager::HINT_LEARNED_COUNT);
    // The key prefixes of KeyBestTimeMs and KeyBestDeaths.
    store.SetMergeRule("best_time_ms_*", Merge::Min, 1, LevelRecord::MAX_TIME_MS);
    // The lower bound is 0, not 1 as for times, because a clear without deaths is a valid record.
    store.SetMergeRule("best_deaths_*", Merge::Min, 0, LevelRecord::MAX_DEATHS);
}
