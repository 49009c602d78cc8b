#pragma once
// The one behaviour that owns the game state of the main scene: the phase machine (entry,
// stage select, play, continue, clear), the depth, the fitting of the game area to the
// screen, the continue counters, and the pause around advertisements. Every change is
// pushed to the camera, UI and view sub-controllers, in that order.
//
// Properties follow one pattern: `X()` reads, `X(value)` writes.

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "game/flow/AbstractController.h"
#include "game/flow/GameState.h"
#include "game/flow/PauseReasons.h"
#include "game/flow/Phase.h"
#include "game/flow/PlayTally.h"

class AbstractSubController;
class CameraController;
class UiController;
class ViewController;
class GameObject;

class GameController : public AbstractController, public GameState {
public:
    // "ENTRY" ... "CLEAR" (the phase table's names); "?" for any other value.
    static const char* PhaseName(int phase);
    // The game controller of the scene that `anyObject` belongs to, or nullptr (for the app
    // and tests; the scene's behaviours see it as GameState).
    static GameController* Find(const GameObject& anyObject);

    // Scene references: the three sub-controllers, each on an object of its own.
    Wire<CameraController> cameraController{this, "cameraController"};
    Wire<ViewController> viewController{this, "viewController"};
    Wire<UiController> uiController{this, "uiController"};

    int Phase() const override { return _phase; }
    // Requests a phase; applied at the start of the next per-frame step (the last write wins).
    void NextPhase(int phase) override { _nextPhase = phase; }
    int Depth() const override { return _depth; }
    // The saved current level and unlocked level, read anew on every call.
    int Level() const override;
    int UnlockedLevel() const override;
    // Screen and game-area sizes in pixels at the last fitting. The screen is its safe
    // rectangle (Screen::SafeRect: the part no notch or home bar covers), whose bottom-left
    // corner lies at ScreenOrigin(); the game area is centred in it.
    Vec2 ScreenSize() const override { return _screenSize; }
    Vec2 ScreenOrigin() const override { return _screenOrigin; }
    Vec2 GameSize() const override { return _gameSize; }
    int ContinueCount() const override { return _continueCount; }
    void ContinueCount(int count) override { _continueCount = count; }
    int ContinueMaxCount() const override { return _continueMaxCount; }
    bool IsContinuing() const override { return _isContinuing; }
    void IsContinuing(bool on) override { _isContinuing = on; }
    // The clear under way set a new record of its level (its time or its deaths; a first clear
    // does); false again from the next ENTRY.
    bool IsNewRecord() const override { return _isNewRecord; }
    // The game time and deaths of the play under way and of all plays.
    const PlayTally& Tally() const { return _tally; }

    // The ad's pause: true adds it, false removes it. The game stands still (time scale 0,
    // the music paused) while any reason is left: the ad, a window without the focus, the
    // application in the background or a hidden page; it goes on (time scale 1, the music
    // resumed) when the last one goes.
    void GamePause(bool f);
    const PauseReasons& Pauses() const { return _pauses; }
    // A phone held sideways (Screen::Turned, read each frame): the game stands still by a
    // reason of its own and asks to be turned upright.
    bool IsTurned() const override { return _pauses.Has(PauseReasons::TURNED); }
    // Ends a play: after `delay` seconds the transition covers the screen; ENTRY is requested
    // 0.58 + 0.5 s later. `isClear` advances the level on entry.
    void ToEntryPhase(float delay, bool isClear) override;
    // Requests PLAY and reports the game start.
    void ToPlayPhase() override;
    // Moves the current level by `add`, clamped to 1 ... number of levels.
    void AddLevel(int add);
    void PrepareNextDepth() override;
    void GoToNextDepth() override;
    // Start point of the current level and depth (world units).
    Vec2 GetCurrentStartPos() const override;
    // The character's world position.
    Vec2 GetPlayerPos() const override;

    // Starts after every other behaviour of the scene.
    int ExecutionOrder() const override { return 1000; }
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;

protected:
    void _UpdateEntry() override;
    void _UpdateStageSelect() override;
    void _UpdatePlay() override;
    void _UpdateContinue() override {}
    int _GetCurrentPhase() override { return _phase; }

private:
    void _UpdateCheckNextPhase();
    void _UpdateCheckResize();
    void _UpdateCheckTurned();
    void _ChangePhase(int nextPhase);
    void _ChangeLevel(int nextLevel);
    void _ChangeDepth(int nextDepth);
    void _ChangeScreenSize();
    void _PauseFor(PauseReasons::Reason reason, bool on);
    // At a clear: the level's record, the finished game, the totals (all before the save).
    void _RecordClear();
    // Hands the totals counted in memory to the store (at a death, a game over, a clear, a
    // pause and the end); the frame's end writes the store to disk.
    void _FlushTally();
    // The saved current level, clamped into 1 … unlocked (itself clamped to the table); a
    // value outside is mended in the store with one warning.
    int _SavedLevelInRange();
    // Raises the unlocked level past a cleared level (never beyond the last one).
    void _UnlockLevelAfter(int clearedLevel);
    template <class Fn>
    void _NotifyAll(Fn notify);

    int _phase = phase::ENTRY;
    int _nextPhase = phase::ENTRY;
    int _depth = 0;
    bool _isClear = false;
    Vec2 _screenSize;
    Vec2 _screenOrigin;
    Vec2 _gameSize;
    int _continueCount = 0;
    int _continueMaxCount = 0;
    bool _isContinuing = false;
    PlayTally _tally;
    PauseReasons _pauses;
    bool _isNewRecord = false;
    bool _showEnding = false;  // the last level was cleared: the ending opens at stage select
};
