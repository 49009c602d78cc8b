#pragma once
// Base of the camera, UI and view sub-controllers: follows the game controller's phase and
// receives its four change notifications, always in the order camera, UI, view.

#include "game/flow/AbstractController.h"

class GameState;

class AbstractSubController : public AbstractController {
public:
    // Before the first frame: stop waiting and find the game controller by its tag.
    void Start() override;

    // Called after the game controller entered a new phase, changed the level or the
    // depth, or refitted the game area. The defaults write a debug line.
    virtual void ChangedPhase();
    virtual void ChangedLevel();
    virtual void ChangedDepth();
    virtual void ChangedScreenSize();

protected:
    // The game controller's current phase (not the requested one).
    int _GetCurrentPhase() override;

    GameState* _gc = nullptr;
};
