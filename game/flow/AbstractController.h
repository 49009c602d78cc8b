#pragma once
// Base of every controller: once per frame it runs the handler of the current game phase,
// unless it is told to wait.

#include "engine/core/Behaviour.h"
#include "game/flow/Phase.h"

class AbstractController : public Behaviour {
public:
    // Before the first frame: stop waiting.
    void Start() override;
    // The phase dispatch: no handler while waiting or for a value that is no phase.
    void Update() override;

protected:
    virtual void _UpdateEntry() {}
    virtual void _UpdateStageSelect() {}
    virtual void _UpdatePlay() {}
    virtual void _UpdateContinue() {}
    virtual void _UpdateClear() {}
    virtual int _GetCurrentPhase() = 0;

    bool _isWait = false;
};
