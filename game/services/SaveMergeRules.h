#pragma once
// How a save merges the game's progress with what the store's file holds (written by another
// copy of the game meanwhile): the levels opened, the finish and the hint counts only go up,
// a level's best time and fewest deaths only down; the level selected, the ad points and the
// rest are the last writer's.

class SaveMergeRules {
public:
    // Hands the rules to the settings store; `levelCount` bounds the unlocked level taken from
    // the file, as every other value is bounded by its own range.
    static void Register(int levelCount);
};
