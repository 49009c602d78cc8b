#pragma once
// What the scene's behaviours may read of the game and ask of it: the phase, level, depth,
// continues and sizes, and the requests that change the phase or the depth. The game
// controller implements it; a behaviour finds it by the game controller's tag
// (AbstractBehaviour::FindGameController) and sees nothing else of the controller.
//
// Properties follow one pattern: `X()` reads, `X(value)` writes. The phases are phase::PLAY
// etc. (game/flow/Phase.h).

#include "engine/core/Math.h"

class GameState {
public:
    virtual ~GameState() = default;

    // The phase entered last (phase::PHASE), not the requested one.
    virtual int Phase() const = 0;
    // Requests a phase; applied at the start of the game controller's next Update (the last
    // request wins).
    virtual void NextPhase(int phase) = 0;
    virtual int Depth() const = 0;
    // The saved current level and unlocked level, read anew on every call.
    virtual int Level() const = 0;
    virtual int UnlockedLevel() const = 0;
    // Screen and game-area sizes in pixels at the last fitting. The screen is its safe
    // rectangle (Screen::SafeRect), whose bottom-left corner lies at ScreenOrigin(); the
    // game area is centred in it.
    virtual Vec2 ScreenSize() const = 0;
    virtual Vec2 ScreenOrigin() const = 0;
    virtual Vec2 GameSize() const = 0;
    virtual int ContinueCount() const = 0;
    virtual void ContinueCount(int count) = 0;
    virtual int ContinueMaxCount() const = 0;
    virtual bool IsContinuing() const = 0;
    virtual void IsContinuing(bool on) = 0;
    // The clear under way set a new record of its level; false again from the next ENTRY.
    virtual bool IsNewRecord() const = 0;
    // The phone is held sideways and the game stands still until it is turned upright.
    virtual bool IsTurned() const = 0;

    // Ends a play: after `delay` seconds the transition covers the screen, then ENTRY is
    // requested. `isClear` advances the level on entry.
    virtual void ToEntryPhase(float delay, bool isClear) = 0;
    // Requests PLAY and reports the game start.
    virtual void ToPlayPhase() = 0;
    // The character reached the cameras' trigger of the next depth: the cameras get ready.
    virtual void PrepareNextDepth() = 0;
    // The character passed the doors into the next depth.
    virtual void GoToNextDepth() = 0;

    // Start point of the current level and depth (world units).
    virtual Vec2 GetCurrentStartPos() const = 0;
    // The character's world position (its stepped place).
    virtual Vec2 GetPlayerPos() const = 0;
};
