#pragma once
// Base of every controller: once per frame it runs the handler of the current game phase,
// unless it is told to wait. The phases' table lives here, one row per phase.

#include <array>

#include "engine/core/Behaviour.h"
#include "game/flow/Phase.h"

class AbstractController : public Behaviour {
public:
    // One phase: its id, its name (the trace's and the scripts') and its handler.
    struct PhaseRow {
        phase::PHASE id;
        const char* name;
        void (AbstractController::*handler)();
    };
    // Every phase, indexed by id (AbstractController.cpp checks that row i is phase i).
    static const std::array<PhaseRow, phase::COUNT> kPhases;
    // The row of a phase; nullptr for a value that is no phase.
    static const PhaseRow* FindPhase(int phase);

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
