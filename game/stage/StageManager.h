#pragma once
// Answers the questions about the stage data: the number of levels, the continues a level
// allows, and where each depth starts on the grid of stage pieces (columns 27 units apart,
// one row per piece category).

#include <unordered_map>

#include "engine/core/Math.h"

class StageManager {
public:
    enum CATEGORY : int { START = 0, TYPE_1 = 1, TYPE_2 = 2, TYPE_3 = 3, END = 100 };
    enum TYPE : int { GREEN = 1, RED = 2, PURPLE = 3 };

    static constexpr float START_X_POS_BASE = 18.0f;
    static constexpr float START_X_POS_PER = 27.0f;
    // Start y of each row, by category.
    static const std::unordered_map<int, float>& START_Y_POS_DIC();

    static StageManager& Instance();

    // The number of lines of the level table.
    int GetMaxLevel() const;
    // "max_continue" of the level's line (0, with an error logged, for a level without one).
    int GetMaxContinue(int level) const;
    // "max_depth" of the level's line: the depth of its end piece (0 for a level without one).
    int GetMaxDepth(int level) const;
    // The world point where the character starts that depth (depth 0: the level's start).
    // A depth without a line, or an unknown category, logs an error and gives the level's start.
    Vec2 GetStartPos(int level, int depth) const;
    // The start point of a column and category; false for an unknown category.
    static bool GridPos(int category, int column, Vec2& out);

private:
    StageManager() = default;
};
