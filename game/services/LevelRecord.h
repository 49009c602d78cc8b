#pragma once
// A level's record: the best game time of a play that cleared it and the fewest deaths of one,
// each best on its own, and how a new clear changes it.

struct LevelRecord {
    static constexpr int NONE = -1;
    // Beyond these a stored value is nonsense (and a clear is kept at the bound): 100 hours of
    // game time, and far more deaths than any level's continues allow.
    static constexpr int MAX_TIME_MS = 360000000;
    static constexpr int MAX_DEATHS = 9999;

    int timeMs = NONE;  // milliseconds of game time, 1 … MAX_TIME_MS; NONE: no record
    int deaths = NONE;  // 0 … MAX_DEATHS; NONE: no record

    // Both parts are there: the level was cleared at least once.
    bool Exists() const { return timeMs != NONE && deaths != NONE; }
    // Some clear had no death.
    bool IsFlawless() const { return Exists() && deaths == 0; }
    static bool IsTimeInRange(int ms) { return ms >= 1 && ms <= MAX_TIME_MS; }
    static bool IsDeathsInRange(int d) { return d >= 0 && d <= MAX_DEATHS; }

    struct Outcome;
    // The record after a clear that took `timeMs` with `deaths` (brought into range first):
    // the faster time and the fewer deaths, each on its own.
    static Outcome AfterClear(const LevelRecord& old, int timeMs, int deaths);
};

struct LevelRecord::Outcome {
    LevelRecord best;  // the record after the clear
    bool improved;     // a part got better; a first clear always does
};
