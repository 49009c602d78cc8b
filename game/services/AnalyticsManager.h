#pragma once
// Reports game start, game over and game clear to the analytics service as custom events.

class AnalyticsManager {
public:
    static AnalyticsManager& Instance();

    void ReportGameStart(int level);
    void ReportGameOver(int level, int depth, int continueCount, bool isContinued);
    void ReportGameClear(int level, int continueConut);

private:
    AnalyticsManager() = default;
    static constexpr const char* _EVENT_NAME_START = "gameStart";
    static constexpr const char* _EVENT_NAME_OVER = "gameOver";
    static constexpr const char* _EVENT_NAME_CLEAR = "gameClear";
};
