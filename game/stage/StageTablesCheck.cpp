/*
 * Checks both stage tables and throws at the first fault. CheckLevels must run first, because
 * CheckDepths looks up levels 1 to N with at(), which relies on the keys having no gaps.
 * CheckDepths then walks every depth that a level claims, so lines of the depth table that no
 * level reaches are not examined.
 */
#include "game/stage/StageTablesCheck.h"

#include <string>

#include "game/stage/StageDataMaster.h"
#include "game/stage/StageInfoMaster.h"
#include "game/stage/StageManager.h"

namespace {

// It never returns, so the callers can use an iterator right after testing it.
[[noreturn]] void Fail(const std::string& resource, int key, const std::string& what) {
    throw MasterDataError(resource + ": key " + std::to_string(key) + ": " + what);
}

void CheckLevels() {
    const auto& levels = StageInfoMaster::Dic();
    const std::string file = StageInfoMaster::ResourcePath();
    if (levels.empty()) throw MasterDataError(file + ": the table has no levels");
    const int count = static_cast<int>(levels.size());
    for (const auto& [key, line] : levels) {
        // Keys are unique, so N keys that all lie in 1 to N must fill the range. With three
        // levels, a key 4 means that one of 1 to 3 is absent.
        if (key < 1 || key > count) {
            Fail(file, key, "level keys must run from 1 to " + std::to_string(count) + " without gaps");
        }
        if (line.max_continue < 0) Fail(file, key, "\"max_continue\" is negative");
        // A depth of 10000 would run into the next level's keys: level 1 would reach 1 * 10000 +
        // 10000 = 20000.
        if (line.max_depth < 1 || line.max_depth >= 10000) Fail(file, key, "\"max_depth\" must be 1 ... 9999");
    }
}

void CheckDepths() {
    const auto& levels = StageInfoMaster::Dic();
    const auto& depths = StageDataMaster::Dic();
    const std::string file = StageDataMaster::ResourcePath();
    for (int level = 1; level <= static_cast<int>(levels.size()); ++level) {
        const int maxDepth = levels.at(level).max_depth;
        for (int depth = 1; depth <= maxDepth; ++depth) {
            const int key = level * 10000 + depth;
            const auto it = depths.find(key);
            if (it == depths.end()) Fail(file, key, "missing: level " + std::to_string(level) + " reaches depth " + std::to_string(depth));
            const auto& line = it->second;
            Vec2 unused;
            // GridPos serves only as the test for a known category. It accepts START too, which is
            // refused here because a start piece belongs to depth 0, and that has no line.
            if (!StageManager::GridPos(line.category, line.number, unused) || line.category == StageManager::START) {
                Fail(file, key, "unknown category " + std::to_string(line.category));
            }
            if (line.number < 1) Fail(file, key, "\"number\" must be 1 or more");
            const bool isLast = depth == maxDepth;
            const bool isEnd = line.category == StageManager::END;
            if (isLast && !isEnd) Fail(file, key, "the last depth of a level must be an end piece (category 100)");
            if (!isLast && isEnd) Fail(file, key, "an end piece (category 100) before the last depth");
        }
    }
}

}  // namespace

void StageTablesCheck::Run() {
    CheckLevels();
    CheckDepths();
}
