/*
 * Answers stage questions from two tables. A level and depth become a world point in two steps:
 * the key level * 10000 + depth finds a category and column, and GridPos turns these into x and y.
 * Failed lookups fall back to 0 or to the level's start, so callers get a usable value without
 * testing for an error.
 */
#include "game/stage/StageManager.h"

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "game/services/GameServices.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageInfoMaster.h"

const std::unordered_map<int, float>& StageManager::START_Y_POS_DIC() {
    static const std::unordered_map<int, float> dic{
        {START, -89.0f}, {TYPE_1, -185.0f}, {TYPE_2, -305.0f}, {TYPE_3, -425.0f}, {END, -25.0f}};
    return dic;
}

StageManager& StageManager::Instance() {
    return GameServices::Current().stage.GetOrMake([] { return new StageManager(); });
}

int StageManager::GetMaxLevel() const { return static_cast<int>(StageInfoMaster::Dic().size()); }

int StageManager::GetMaxContinue(int level) const {
    const auto& dic = StageInfoMaster::Dic();
    const auto it = dic.find(level);
    if (it == dic.end()) {
        Log::Error(StageInfoMaster::ResourcePath() + ": no line for level " + std::to_string(level) + ".");
        return 0;
    }
    return it->second.max_continue;
}

int StageManager::GetMaxDepth(int level) const {
    const auto& dic = StageInfoMaster::Dic();
    const auto it = dic.find(level);
    return it == dic.end() ? 0 : it->second.max_depth;
}

// Column 1 lies at x 18 and column 3 at 18 + 2 * 27 = 72. For an unknown category `out` is left
// untouched.
bool StageManager::GridPos(int category, int column, Vec2& out) {
    const auto& rows = START_Y_POS_DIC();
    const auto row = rows.find(category);
    if (row == rows.end()) return false;
    // In 64 bits: a column at the end of the int range has no neighbour to its left.
    const long long fromFirst = static_cast<long long>(column) - 1;
    out = {START_X_POS_BASE + START_X_POS_PER * static_cast<float>(fromFirst), row->second};
    return true;
}

// The level itself is the column of its start piece: level 2, depth 0 gives (45, -89), while level
// 2, depth 3 looks up key 20003.
Vec2 StageManager::GetStartPos(int level, int depth) const {
    Vec2 levelStart;
    GridPos(START, level, levelStart);
    if (depth == 0) return levelStart;
    // In 64 bits: a key beyond the int range has no line.
    const long long key = static_cast<long long>(level) * 10000 + depth;
    const auto& dic = StageDataMaster::Dic();
    // The range test comes before the narrowing cast, so an oversized key cannot wrap round to
    // another depth's line.
    const auto it = key < INT_MIN || key > INT_MAX ? dic.end() : dic.find(static_cast<int>(key));
    Vec2 pos;
    if (it == dic.end()) {
        Log::Error(StageDataMaster::ResourcePath() + ": no line for key " + std::to_string(key) + ".");
        return levelStart;
    }
    if (!GridPos(it->second.category, it->second.number, pos)) {
        Log::Error(StageDataMaster::ResourcePath() + ": key " + std::to_string(key) + " has unknown category " +
                   std::to_string(it->second.category) + ".");
        return levelStart;
    }
    return pos;
}
