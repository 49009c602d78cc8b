/*
 * Turns times, death counts and depths into the strings the player sees. Times are cut down by
 * integer division, so a record is never shown better or worse by rounding up, and negative times
 * count as zero. Localized patterns get their numbers through Fill.
 */
#include "game/ui/RecordText.h"

#include <cstdio>

#include "game/ui/LocalizationManager.h"

namespace {

// Every call passes four numbers; printf ignores those the format does not use. Output beyond 47
// characters would be cut, not overrun.
std::string Format(const char* format, int a, int b, int c = 0, int d = 0) {
    char text[48];
    std::snprintf(text, sizeof text, format, a, b, c, d);
    return text;
}

const std::string& Localized(int id) { return LocalizationManager::Instance().GetText(id); }

}  // namespace

std::string RecordText::Fill(const std::string& pattern, const std::string& value) {
    const std::size_t at = pattern.find("{0}");
    if (at == std::string::npos) return pattern;
    // Only the first "{0}" is replaced; 3 is its length.
    return pattern.substr(0, at) + value + pattern.substr(at + 3);
}

std::string RecordText::TimeText(int ms) {
    const int cs = ms < 0 ? 0 : ms / 10;
    const int seconds = cs / 100;
    if (seconds < 60) return Format("%d.%02ds", seconds, cs % 100);
    if (seconds < 3600) return Format("%d:%02d.%02d", seconds / 60, seconds % 60, cs % 100);
    // 3723450 ms is 372345 hundredths and 3723 seconds, which gives "1:02:03.45".
    return Format("%d:%02d:%02d.%02d", seconds / 3600, seconds / 60 % 60, seconds % 60, cs % 100);
}

std::string RecordText::TotalTimeText(int ms) {
    const int seconds = ms < 0 ? 0 : ms / 1000;
    if (seconds < 3600) return Format("%d:%02d", seconds / 60, seconds % 60);
    return Format("%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

std::string RecordText::RecordLine(const LevelRecord& record) {
    if (!record.Exists()) return "";
    using L = LocalizationManager;
    std::string deaths;
    // Flawless is tested before the count, so such a record shows the word and no number.
    if (record.IsFlawless()) {
        deaths = Localized(L::RECORD_FLAWLESS);
    } else if (record.deaths == 1) {
        deaths = Localized(L::RECORD_ONE_DEATH);
    } else {
        deaths = Fill(Localized(L::RECORD_DEATHS), std::to_string(record.deaths));
    }
    return Fill(Localized(L::RECORD_BEST), TimeText(record.timeMs)) + " \u00B7 " + deaths;
}

std::string RecordText::DepthText(int depth, int maxDepth) {
    return "DEPTH " + std::to_string(depth) + "/" + std::to_string(maxDepth);
}
