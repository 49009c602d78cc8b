/*
 * Drives the game as a state machine over the phases and owns the level, depth, screen fit and
 * pause state that the sub-controllers follow. Handlers and delayed routines only write
 * _nextPhase; the next Update applies it through _ChangePhase, which does the work of entering the
 * phase and then notifies camera, UI and view. Progress and records go to SaveManager, while play
 * time and deaths gather in _tally and are flushed there at deaths, clears, pauses and the end of
 * the scene.
 */
#include "game/flow/GameController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/flow/Define.h"
#include "game/flow/Proc.h"
#include "game/play/InputManager.h"
#include "game/play/ViewController.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/services/Vibration.h"
#include "game/stage/StageManager.h"
#include "game/ui/UiController.h"
#include "game/view/CameraController.h"

const char* GameController::PhaseName(int phase) {
    const PhaseRow* row = FindPhase(phase);
    return row ? row->name : "?";
}

GameController* GameController::Find(const GameObject& anyObject) {
    // Gives nullptr also when the tagged object's GameState is some other class.
    return dynamic_cast<GameController*>(AbstractBehaviour::FindGameController(anyObject));
}

int GameController::Level() const { return SaveManager::Instance().CurrentLevel(); }
int GameController::UnlockedLevel() const { return SaveManager::Instance().UnlockedLevel(); }

void GameController::Awake() {
    // Registered under this object, whose pointer the lambdas hold; OnDestroy withdraws them with
    // the same key.
    AdManager::Instance().GameHooks(
        this, [this](bool pause) { GamePause(pause); }, [this] { return Depth(); });
}

void GameController::Start() {
    _isWait = false;
    // The sub-controllers hear of the screen size first, then the level, and last the depth and
    // phase that entering ENTRY brings.
    _ChangeScreenSize();
    _ChangeLevel(_SavedLevelInRange());
    _ChangePhase(phase::ENTRY);
}

int GameController::_SavedLevelInRange() {
    SaveManager& save = SaveManager::Instance();
    const int maxLevel = StageManager::Instance().GetMaxLevel();
    const int savedUnlocked = save.UnlockedLevel();
    const int savedLevel = save.CurrentLevel();
    // The inner max keeps the clamp's bounds in order when there are no levels. With 10 levels, a
    // saved level 12 and 14 unlocked become 10 and 10.
    const int unlocked = std::clamp(savedUnlocked, 1, std::max(1, maxLevel));
    const int level = std::clamp(savedLevel, 1, unlocked);
    if (unlocked != savedUnlocked) save.UnlockedLevel(unlocked);
    if (level != savedLevel || unlocked != savedUnlocked) {
        Log::Warning("Saved level " + std::to_string(savedLevel) + " (unlocked " + std::to_string(savedUnlocked) +
                     ") is outside 1 ... " + std::to_string(unlocked) + " of " + std::to_string(maxLevel) +
                     " levels; starting on level " + std::to_string(level) + " with " + std::to_string(unlocked) +
                     " unlocked.");
    }
    return level;
}

void GameController::_UnlockLevelAfter(int clearedLevel) {
    SaveManager& save = SaveManager::Instance();
    // Clearing the last level unlocks nothing beyond it, and replaying an early one never lowers
    // what is unlocked.
    const int next = std::min(clearedLevel + 1, StageManager::Instance().GetMaxLevel());
    if (save.UnlockedLevel() < next) save.UnlockedLevel(next);
}

template <class Fn>
void GameController::_NotifyAll(Fn notify) {
    // The three sub-controllers are dereferenced unchecked, so they must be set before Start runs.
    AbstractSubController* const order[] = {cameraController, uiController, viewController};
    for (AbstractSubController* sub : order) notify(*sub);
}

void GameController::Update() {
    // Runs even while _isWait is set, which is how a delayed request ends the wait. A phase
    // applied here has its handler run in this same frame; a request from that handler waits for
    // the next.
    _UpdateCheckNextPhase();
    _UpdateCheckResize();
    _UpdateCheckTurned();
    // The keys were latched early in this frame's Updates (KeyLatchBehaviour).
    AbstractController::Update();
}

void GameController::OnApplicationPause(bool pause) {
    if (pause) _FlushTally();  // the store is written as the application pauses
    _PauseFor(PauseReasons::BACKGROUND, pause);
    if (!pause) AdManager::Instance().Setup();
}

void GameController::OnApplicationFocus(bool focused) { _PauseFor(PauseReasons::FOCUS, !focused); }

void GameController::OnDestroy() {
    // The tally goes to SaveManager first, so that Save includes it.
    _FlushTally();
    SaveManager::Instance().Save();  // the scene's end leaves nothing in memory only, whatever frames follow
    AdManager::Instance().ForgetGameHooks(this);
}

void GameController::_UpdateCheckNextPhase() {
    if (_phase != _nextPhase) _ChangePhase(_nextPhase);
}

void GameController::_UpdateCheckResize() {
    const RectF safe = Screen::SafeRect();
    // The origin is compared too: a safe area that moves but keeps its size still needs a refit.
    if (_screenSize.x != safe.w || _screenSize.y != safe.h || _screenOrigin.x != safe.x || _screenOrigin.y != safe.y) {
        _ChangeScreenSize();
    }
}

void GameController::_UpdateCheckTurned() {
    const bool turned = Screen::Turned();
    if (turned == IsTurned()) return;
    if (Trace::Enabled()) Trace::Emit("turned", {{"on", turned}});
    _PauseFor(PauseReasons::TURNED, turned);
    uiController->ShowTurnScreen(turned);
}

void GameController::_ChangePhase(int nextPhase) {
    // TAP is the mode for every phase; PLAY then switches to DRAG.
    InputManager::Instance().Mode(InputManager::TAP);
    switch (nextPhase) {
        case phase::ENTRY:
            _tally.EndPlay(Time::Now());  // a play that ended without a clear
            _isNewRecord = false;
            _continueCount = 0;
            _ChangeDepth(0);
            // The level advances here and not in CLEAR, so the record and the clear report still
            // read the level that was cleared.
            if (_isClear) {
                AddLevel(1);
                _isClear = false;
            }
            break;
        case phase::PLAY:
            InputManager::Instance().Mode(InputManager::DRAG);
            _isContinuing = false;
            // _phase still holds the phase being left, because it is assigned only after the
            // switch.
            if (_phase == phase::STAGE_SELECT) _tally.StartPlay(Time::Now());  // not after a continue
            break;
        case phase::CONTINUE:
            uiController->ShowContinueWindow();
            break;
        case phase::CLEAR:
            // Kept at once, not at the next ENTRY: a player who quits during the celebration
            // or the interstitial that follows keeps the clear. Saved before it is recorded,
            // so that no record of a clear is ever ahead of the progress on disk.
            _UnlockLevelAfter(Level());
            _RecordClear();
            SaveManager::Instance().Save();
            AnalyticsManager::Instance().ReportGameClear(Level(), _continueCount);
            Vibration::Pulse(Haptics::kClearMilliseconds);
            break;
        default:
            break;
    }
    // Both are set before the notifications, so subscribers that ask see the new phase and no old
    // request is left pending. Clearing _isWait ends the wait that a death or ToEntryPhase began.
    _phase = nextPhase;
    _nextPhase = nextPhase;
    _isWait = false;
    if (Trace::Enabled()) Trace::Emit("phase", {{"phase", PhaseName(_phase)}});
    _NotifyAll([](AbstractSubController& s) { s.ChangedPhase(); });
    if (_phase == phase::STAGE_SELECT && _showEnding) {
        // Back from the last level's clear, its wipe and any interstitial: the ending.
        _showEnding = false;
        uiController->ShowEndingWindow();
    }
}

void GameController::_RecordClear() {
    SaveManager& save = SaveManager::Instance();
    const int level = Level();
    _tally.EndPlay(Time::Now());
    const int timeMs = _tally.PlayTimeMs(Time::Now());
    const int deaths = _tally.PlayDeaths();
    // The old record is read here, before the next line overwrites it with the better outcome.
    const LevelRecord::Outcome outcome = LevelRecord::AfterClear(save.Record(level), timeMs, deaths);
    save.Record(level, outcome.best);
    _isNewRecord = outcome.improved;
    if (_isNewRecord && Trace::Enabled()) {
        Trace::Emit("record", {{"level", level}, {"time", timeMs / 1000.0}, {"deaths", deaths}});
    }
    // Every clear of the last level, a replay included, asks for the ending; _ChangePhase shows it
    // on the next STAGE_SELECT.
    if (level == StageManager::Instance().GetMaxLevel()) {
        save.IsGameFinished(true);
        _showEnding = true;
    }
    _FlushTally();
}

void GameController::_FlushTally() { _tally.Flush(Time::Now(), SaveManager::Instance()); }

void GameController::_ChangeLevel(int nextLevel) {
    SaveManager& save = SaveManager::Instance();
    save.CurrentLevel(nextLevel);
    // Keeps the unlocked level from falling behind the current one.
    if (save.UnlockedLevel() < nextLevel) save.UnlockedLevel(nextLevel);
    _continueMaxCount = StageManager::Instance().GetMaxContinue(nextLevel);
    if (Trace::Enabled()) Trace::Emit("level", {{"level", nextLevel}});
    _NotifyAll([](AbstractSubController& s) { s.ChangedLevel(); });
}

void GameController::_ChangeDepth(int nextDepth) {
    _depth = nextDepth;
    if (Trace::Enabled()) Trace::Emit("depth", {{"depth", _depth}});
    _NotifyAll([](AbstractSubController& s) { s.ChangedDepth(); });
}

void GameController::_ChangeScreenSize() {
    const RectF safe = Screen::SafeRect();
    const float w = safe.w;
    const float h = safe.h;
    _screenOrigin = {safe.x, safe.y};
    _screenSize = {w, h};
    // The game area keeps a height to width ratio between 12/9 and 20/9, in screen pixels. A tall
    // 1080 x 2640 is cut to 1080 x 2400, a square 1200 x 1200 to 900 x 1200, and 1080 x 1920 is
    // used whole.
    const float ratio = h / w;
    if (ratio > Define::GAME_AREA_MAX_Y / Define::GAME_AREA_FIX_X) {
        _gameSize = {w, w * Define::GAME_AREA_MAX_Y / Define::GAME_AREA_FIX_X};
    } else if (ratio < Define::GAME_AREA_MIN_Y / Define::GAME_AREA_FIX_X) {
        _gameSize = {h * Define::GAME_AREA_FIX_X / Define::GAME_AREA_MIN_Y, h};
    } else {
        _gameSize = {w, h};
    }
    _NotifyAll([](AbstractSubController& s) { s.ChangedScreenSize(); });
}

void GameController::AddLevel(int add) {
    const int cur = SaveManager::Instance().CurrentLevel();
    // At either end the result equals the current level, so nothing is saved or notified: with 10
    // levels, +1 on level 10 does nothing.
    const int next = std::max(1, std::min(cur + add, StageManager::Instance().GetMaxLevel()));
    if (next != cur) _ChangeLevel(next);
}

void GameController::_UpdateEntry() {
    // Holds the phase until the transition panel is idle, then starts hiding it and asks for
    // STAGE_SELECT in the same frame.
    if (!uiController->IsTransitionPanelIdel()) return;
    uiController->TransitionPanelHide();
    _nextPhase = phase::STAGE_SELECT;
}

void GameController::_UpdateStageSelect() {
    const InputManager& input = InputManager::Instance();
    // The level buttons are tested before the screen key and return, so one frame never both
    // changes the level and starts a play.
    if (input.IsKeyEvent(InputManager::KEY_PREV_BUTTON)) {
        AddLevel(-1);
        return;
    }
    if (input.IsKeyEvent(InputManager::KEY_NEXT_BUTTON)) {
        AddLevel(+1);
        return;
    }
    if (!input.IsKeyEvent(InputManager::KEY_MASK_SCREEN)) return;
    const SaveManager& save = SaveManager::Instance();
    // Help not yet shown opens instead of the play, and the phase stays as it is. With the first
    // help seen, level 2 starts at once, while level 3 opens the second help if that is still
    // unseen.
    if (!save.IsShowedHelp()) {
        uiController->OnClickHelpButton(true, -1);
    } else if (Level() < 3 || save.IsShowedHelp2()) {
        ToPlayPhase();
    } else {
        uiController->OnClickHelpButton(true, 4);
    }
}

void GameController::_UpdatePlay() {
    if (!viewController->IsPlayerDead()) return;
    _tally.Death();
    _FlushTally();
    // With a limit of 1, a death at count 0 leads to CONTINUE after a second, and a death at count
    // 1 is a game over.
    if (_continueCount < _continueMaxCount) {
        StartRoutine(Proc::DELAY_METHID(1.0f, [this] { _nextPhase = phase::CONTINUE; }));
        // Without the wait this handler would count the same death again each frame until the
        // phase changes.
        _isWait = true;
        return;
    }
    ToEntryPhase(1.0f, false);
    AnalyticsManager::Instance().ReportGameOver(Level(), _depth, _continueCount, false);
}

void GameController::ToEntryPhase(float delay, bool isClear) {
    // Remembered until ENTRY, which reads it to decide whether to move on a level.
    _isClear = isClear;
    if (!isClear) _FlushTally();  // a game over
    StartRoutine(Proc::DELAY_METHID(delay, [this] {
        uiController->TransitionPanelShow();
    }));
    const float t = uiController->GetTransitionPanelEffectTime();
    // ENTRY comes half a second after the panel's effect time has passed, so the reset happens
    // behind it. With a delay of 1 and an effect of 0.8, the panel starts at 1.0 and ENTRY is
    // requested at 2.3.
    StartRoutine(Proc::DELAY_METHID((t + 0.5f) + delay, [this] { _nextPhase = phase::ENTRY; }));
    _isWait = true;
}

void GameController::ToPlayPhase() {
    _nextPhase = phase::PLAY;
    AnalyticsManager::Instance().ReportGameStart(Level());
}

void GameController::GamePause(bool f) { _PauseFor(PauseReasons::AD, f); }

void GameController::_PauseFor(PauseReasons::Reason reason, bool on) {
    // When Set reports false, the time scale and music are left alone. Otherwise they follow the
    // combined state of all reasons, not just the one passed in, so ending an ad does not by
    // itself resume a game that is paused for another reason.
    if (!_pauses.Set(reason, on)) return;
    const bool paused = _pauses.Paused();
    Time::SetScale(paused ? 0.0f : 1.0f);
    SoundManager::Instance().PauseBgm(paused);
}

void GameController::PrepareNextDepth() {
    cameraController->PrepareNextDepth();
}

void GameController::GoToNextDepth() { _ChangeDepth(_depth + 1); }

Vec2 GameController::GetCurrentStartPos() const { return StageManager::Instance().GetStartPos(Level(), _depth); }

Vec2 GameController::GetPlayerPos() const { return viewController->GetPlayerPos(); }
