#pragma once
// The texts of records, totals and the depth counter: "BEST 12.34s · 2 deaths", "1:05.20",
// "DEPTH 3/7". Record and total texts are in the chosen language (LocalizationManager).

#include <string>

#include "game/services/LevelRecord.h"

class RecordText {
public:
    // `pattern` with its "{0}" replaced by `value` (the pattern itself when it has none).
    static std::string Fill(const std::string& pattern, const std::string& value);
    // A record's time, cut to hundredths: "12.34s" below a minute, "1:05.20" below an hour,
    // "1:02:03.45" beyond.
    static std::string TimeText(int ms);
    // Time played in all: "12:05" (minutes and seconds) below an hour, "1:02:03" beyond.
    static std::string TotalTimeText(int ms);
    // The line under the level on stage select: "BEST 12.34s · 2 deaths", "BEST 9.80s ·
    // FLAWLESS" (the stage select puts a star after it); "" for no record.
    static std::string RecordLine(const LevelRecord& record);
    // "DEPTH 3/7": the depth reached in the level and the depth of its end piece.
    static std::string DepthText(int depth, int maxDepth);
};
