#pragma once
// The UI sub-controller: the overlay's controls per phase and level, the layout that keeps
// them inside the game area, the windows it opens and the transition panel it drives.

#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/AbstractSubController.h"
#include "game/ui/ContinueWindowBehaviour.h"
#include "game/ui/EndingWindowBehaviour.h"
#include "game/ui/HelpWindowBehaviour.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/MessageWindowBehaviour.h"
#include "game/ui/ScoreTextBehaviour.h"
#include "game/ui/TransitionPanelBehaviour.h"

class UiController : public AbstractSubController {
public:
    // Scene references: each object with the components of it that the controller uses.
    using Placed = Wire<GameObject, RectTransform>;
    using Label = Wire<GameObject, Text, RectTransform>;
    Wire<GameObject, Text, RectTransform, ScoreTextBehaviour> scoreText{this, "scoreText"};
    Placed prevButton{this, "prevButton"};
    Placed nextButton{this, "nextButton"};
    Placed helpButton{this, "helpButton"};
    Wire<GameObject, HelpWindowBehaviour> helpWindow{this, "helpWindow"};
    Wire<GameObject, ContinueWindowBehaviour> continueWindow{this, "continueWindow"};
    Wire<GameObject, MessageWindowBehaviour> messageWindow{this, "messageWindow"};
    Wire<GameObject, TransitionPanelBehaviour> transitionPanel{this, "transitionPanel"};
    Placed tapToStartText{this, "tapToStartText"};
    // The level's record under the level text on stage select (a child "Star" may mark a
    // flawless record); the depth counter beside the score text in play; the ending window
    // and stage select's button that opens it again.
    Label recordText{this, "recordText"};
    Label depthText{this, "depthText"};
    Wire<GameObject, EndingWindowBehaviour> endingWindow{this, "endingWindow"};
    Placed endingButton{this, "endingButton"};
    // Stage select's button that opens the settings window, and the window.
    Placed settingsButton{this, "settingsButton"};
    Wire<GameObject> settingsWindow{this, "settingsWindow"};
    // The screen over everything that asks for a phone held sideways to be turned upright
    // (a canvas of its own; a scene may have none).
    Wire<GameObject> turnScreen{this, "turnScreen", WireNeed::Optional};

    // Anchored positions of the overlay's controls, canvas units.
    static constexpr Vec2 _SCORE_TEXT_POS{0, -80};
    static constexpr Vec2 _PREV_BUTTON_POS{50, 0};
    static constexpr Vec2 _NEXT_BUTTON_POS{-50, 0};
    static constexpr Vec2 _HELP_BUTTON_POS{-60, -90};
    static constexpr Vec2 _TAP_TO_START_TEXT_POS{0, 135};
    static constexpr Vec2 _RECORD_TEXT_POS{0, -128};   // under the level text
    static constexpr Vec2 _DEPTH_TEXT_POS{0, -128};    // under the score text
    static constexpr Vec2 _ENDING_BUTTON_POS{60, -90};  // the help button's mirror, top left
    static constexpr Vec2 _SETTINGS_BUTTON_POS{-60, -180};  // under the help button, below the record line

    void ChangedPhase() override;
    void ChangedLevel() override;
    void ChangedDepth() override;
    void ChangedScreenSize() override;
    // Lays out, a label a step of the scene's work ahead (WorkAhead), what the next depth, the
    // next level's start and the help window will show, so that the frames that show them do
    // no text work. The game's first entry lays the help's opening view out whole.
    void Start() override;
    void Update() override;

    void OnClickPrevButton();
    void OnClickNextButton();
    void OnClickHelpButton() { OnClickHelpButton(false, -1); }
    // Opens the help window; with `isAutoStart`, closing it starts play. Page < 1 keeps the
    // window's current page.
    void OnClickHelpButton(bool isAutoStart, int page);
    void ShowContinueWindow();
    void ShowMessageWindow(int textKey, std::function<void()> okCb, std::function<void()> closeCb);
    // Opens the ending window with the saved totals.
    void ShowEndingWindow();
    // Stage select's ending button: the ending again, with the button sound.
    void OnClickEndingButton();
    // Stage select's settings button: the settings window, with the button sound.
    void OnClickSettingsButton();
    // Shows or hides the screen that asks to turn the phone upright.
    void ShowTurnScreen(bool on);

    bool IsTransitionPanelIdel() const;
    void TransitionPanelShow();
    void TransitionPanelHide();
    float GetTransitionPanelEffectTime() const;

private:
    void _SetScoreText();
    void _SetRecordText();
    void _SetDepthText();
    // Lays out one label that is about to be shown (a line, or half of an outlined one); true
    // when it did.
    bool _PrepareOne();
    // One step of laying out the hidden help window: what its opening shows first (the
    // frame, the pager, the buttons, then the page it opens on), then its other pages.
    // True when it did a step; `opening` is set while the opening's view is not ready.
    bool _PrepareHelpStep(bool& opening);
    void _LayOutHelpOpening();
    // A step of laying out the help as a first start of `level` opens it on its last page
    // (from level 3 on, once); false when that start does not open it or it is laid out.
    bool _PrepareHelpOnLastPage(int level);

    bool _helpOpeningLaidOut = false;  // the first entry laid the help's opening view out
    bool _helpPrepared = false;  // every label of the help window is laid out for this screen
    bool _justChanged = false;  // a phase, level or depth changed: that frame prepares nothing
    bool _changedThisFrame = false;  // what _justChanged said in this frame's Update
};
