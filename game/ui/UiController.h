#pragma once
// The UI sub-controller: the overlay's controls per phase and level, the windows it opens
// and the transition between plays. This first version keeps the transition's state and
// timing itself (a covering or uncovering wipe lasts 0.58 s) and records the help as shown.

#include "game/flow/AbstractSubController.h"

class UiController : public AbstractSubController {
public:
    // Transition states, as the panel reports them.
    enum TRANSITION : int { IDEL = 0, SHOW = 1, HIDE = 2 };

    void ChangedPhase() override {}
    void ChangedLevel() override {}
    void ChangedDepth() override {}
    void ChangedScreenSize() override {}

    void OnClickPrevButton();
    void OnClickNextButton();
    void OnClickHelpButton() { OnClickHelpButton(false, -1); }
    // Opens the help window; with `isAutoStart`, closing it starts play.
    void OnClickHelpButton(bool isAutoStart, int page);
    void ShowContinueWindow() {}

    // The transition panel.
    bool IsTransitionPanelIdel() const { return _transitionState == IDEL; }
    void TransitionPanelShow();
    void TransitionPanelHide();
    // Seconds one wipe lasts: 0.01 per diagonal of the 18 x 40 tiles.
    float GetTransitionPanelEffectTime() const { return 0.01f * (18 + 40); }
    int TransitionState() const { return _transitionState; }
    // Whether the panel covers the screen (after a show, until a hide ends).
    bool IsTransitionPanelActive() const { return _transitionActive; }

private:
    void _StartTransition(int state, bool activeAfter);

    int _transitionState = IDEL;
    bool _transitionActive = false;
};
