/*
 * Folds one clear into a level's stored record.
 */
#include "game/services/LevelRecord.h"

#include <algorithm>

LevelRecord::Outcome LevelRecord::AfterClear(const LevelRecord& old, int timeMs, int deaths) {
    const int time = std::clamp(timeMs, 1, MAX_TIME_MS);
    const int died = std::clamp(deaths, 0, MAX_DEATHS);
    // NONE is -1, so without this return std::min would keep -1 as the best time and deaths.
    if (!old.Exists()) return {LevelRecord{time, died}, true};
    const LevelRecord best{std::min(old.timeMs, time), std::min(old.deaths, died)};
    return {best, best.timeMs < old.timeMs || best.deaths < old.deaths};
}
