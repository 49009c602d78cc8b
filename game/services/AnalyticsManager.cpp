/*
 * Turns each game milestone into one named event with key-value parameters and passes it straight
 * to the analytics service, keeping no state between calls.
 */
#include "game/services/AnalyticsManager.h"

#include "game/services/GameServices.h"
#include "sdk/analytics/AnalyticsService.h"

AnalyticsManager& AnalyticsManager::Instance() {
    return GameServices::Current().analytics.GetOrMake([] { return new AnalyticsManager(); });
}

void AnalyticsManager::ReportGameStart(int level) {
    analytics::AnalyticsService::Instance().LogEvent(_EVENT_NAME_START, {{"level", level}});
}

// ReportGameClear sends `level` and `continue_count` under the same keys; renaming one here alone
// would split the values between two names.
void AnalyticsManager::ReportGameOver(int level, int depth, int continueCount, bool isContinued) {
    analytics::AnalyticsService::Instance().LogEvent(
        _EVENT_NAME_OVER,
        {{"level", level}, {"depth", depth}, {"continue_count", continueCount}, {"is_continued", isContinued}});
}

void AnalyticsManager::ReportGameClear(int level, int continueConut) {
    analytics::AnalyticsService::Instance().LogEvent(_EVENT_NAME_CLEAR,
                                                     {{"level", level}, {"continue_count", continueConut}});
}
