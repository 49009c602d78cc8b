/*
 * Keeps the buttons, texts and windows in step with the game's phase, level and depth, and places
 * them for the screen size. The Changed methods read the game state, update what is visible and
 * set _justChanged. Update passes that flag on as _changedThisFrame, and the work-ahead callback
 * registered in Start prepares upcoming texts only while it is clear. Button handlers either post
 * a key event or open a window, and the transition calls are handed to the panel.
 */
#include "game/ui/UiController.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/play/InputManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/ContinueWindowBehaviour.h"
#include "game/ui/EndingWindowBehaviour.h"
#include "game/ui/HelpWindowBehaviour.h"
#include "game/ui/MessageWindowBehaviour.h"
#include "game/ui/RecordText.h"
#include "game/ui/ScoreTextBehaviour.h"
#include "game/ui/TransitionPanelBehaviour.h"
#include "game/view/SeList.h"

namespace {

template <class Wired>
void Place(const Wired& o, Vec2 anchored) {
    o.template Get<RectTransform>().anchoredPosition(anchored);
}

// Moves an element by whole pixels on the screen, keeping its anchors.
template <class Wired>
void Shift(const Wired& o, Vec2 px) {
    RectTransform& r = o.template Get<RectTransform>();
    r.screenPosition(r.screenPosition() + px);
}

}  // namespace

void UiController::ChangedPhase() {
    _justChanged = true;
    const int phase = _gc->Phase();
    // The counter is hidden on stage select, though ChangedLevel still fills in its text there.
    depthText->SetActive(phase == phase::PLAY || phase == phase::CONTINUE || phase == phase::CLEAR);
    if (phase == phase::STAGE_SELECT) {
        helpButton->SetActive(true);
        settingsButton->SetActive(true);
        tapToStartText->SetActive(true);
        recordText->SetActive(true);
        endingButton->SetActive(SaveManager::Instance().IsGameFinished());
        // Decides on the previous and next buttons, which are not switched on above, and refreshes
        // the texts.
        ChangedLevel();
        return;
    }
    // Outside stage select all its controls go, including the previous and next buttons that
    // ChangedLevel may have shown.
    for (GameObject* o : {prevButton.get(), nextButton.get(), helpButton.get(), tapToStartText.get(), recordText.get(),
                          endingButton.get(), settingsButton.get()}) {
        o->SetActive(false);
    }
}

void UiController::ChangedLevel() {
    _justChanged = true;
    const int level = _gc->Level();
    if (level == 1) {
        prevButton->SetActive(false);
        nextButton->SetActive(true);
    } else {
        prevButton->SetActive(true);
        nextButton->SetActive(level != StageManager::Instance().GetMaxLevel());
    }
    // Comes last so that it overrides the choice above: at level 1 with only level 1 unlocked, the
    // next button was just switched on and goes off again.
    if (level == _gc->UnlockedLevel()) nextButton->SetActive(false);
    _SetScoreText();
    _SetRecordText();
    _SetDepthText();
}

void UiController::ChangedDepth() {
    // The record line stays as it is, because it depends on the level and not on the depth.
    _justChanged = true;
    _SetScoreText();
    _SetDepthText();
}

void UiController::Start() {
    AbstractSubController::Start();
    // The flag is tested first, so a frame that already has changed texts to draw does no extra
    // preparation.
    AddWorkAhead([this] { return !_changedThisFrame && _PrepareOne(); });
}

void UiController::Update() {
    // Waits for the controller and the font rasterizer, and runs only during the entry phase.
    if (!_helpOpeningLaidOut && _gc && FontRasterizer::Get() && _gc->Phase() == phase::ENTRY) _LayOutHelpOpening();
    // Handing the flag over and clearing it here keeps preparation off until the next Update,
    // whichever Changed method set it.
    _changedThisFrame = _justChanged;
    _justChanged = false;
}

// Picks the texts likely to be needed next from the phase, and returns true as soon as one Prepare
// call reports work, which leaves the rest for later calls. False means that nothing is left to
// prepare or that it cannot be done yet.
bool UiController::_PrepareOne() {
    if (!_gc || !FontRasterizer::Get()) return false;
    const int phase = _gc->Phase();
    const int level = _gc->Level();
    const int depth = _gc->Depth();
    const int maxDepth = StageManager::Instance().GetMaxDepth(level);
    Text& score = scoreText.Get<Text>();
    Text& counter = depthText.Get<Text>();
    if (phase == phase::STAGE_SELECT) {
        // A level start shows the depth counter, hidden until then; the help may open, from
        // level 3 on its last page the first time.
        if (counter.Prepare(counter.text)) return true;
        if (_PrepareHelpOnLastPage(level)) return true;
        // Needed only as an output argument; the entry loop is the caller that uses its value.
        bool opening = false;
        return _PrepareHelpStep(opening);
    }
    if (phase == phase::PLAY || phase == phase::CONTINUE) {
        // The deepest piece has no next depth. At depth 3 of 7 the texts prepared are "1 / 16" and
        // "DEPTH 4/7".
        if (depth >= maxDepth) return false;
        if (score.Prepare(ScoreTextBehaviour::_getDepthScoreText(depth + 1))) return true;
        return counter.Prepare(RecordText::DepthText(depth + 1, maxDepth));
    }
    if (phase == phase::CLEAR && level < StageManager::Instance().GetMaxLevel()) {
        // The next level's stage select: its score, record line and counter.
        if (score.Prepare("LEVEL:" + std::to_string(level + 1))) return true;
        Text& record = recordText.Get<Text>();
        if (record.Prepare(RecordText::RecordLine(SaveManager::Instance().Record(level + 1)))) return true;
        if (counter.Prepare(RecordText::DepthText(0, StageManager::Instance().GetMaxDepth(level + 1)))) return true;
        // The next level's stage select shows the button back to this one.
        return Text::PrepareOneUnder(*prevButton);
    }
    return false;
}

// The game's first entry lays out the view that the help opens with, whole: the first tap ever
// opens it, and may come in stage select's first frames, whose budget has no room for it.
void UiController::_LayOutHelpOpening() {
    // Set before the work, so the layout is attempted once even if the loop stops early.
    _helpOpeningLaidOut = true;
    // Ends when a step finds nothing to do, or when a step has gone beyond the opening view and
    // sets opening to false.
    for (bool opening = true; opening;) {
        if (!_PrepareHelpStep(opening)) break;
    }
}

// Applies from level 3 on, when the help has been shown but its second showing is not yet
// recorded. Prepares the pager text for page 4 first, then that page's texts, one for each call.
bool UiController::_PrepareHelpOnLastPage(int level) {
    const SaveManager& save = SaveManager::Instance();
    HelpWindowBehaviour& help = helpWindow.Get<HelpWindowBehaviour>();
    if (level < 3 || !save.IsShowedHelp() || save.IsShowedHelp2()) return false;
    if (help.pagerText->Prepare(help.PagerText(4))) return true;
    return Text::PrepareOneUnder(*help.helpList4);
}

// Does one piece of the help window's layout and returns true if there was one. `opening` tells
// whether that piece belonged to the view the help opens with, which comes before the remaining
// pages.
bool UiController::_PrepareHelpStep(bool& opening) {
    HelpWindowBehaviour& help = helpWindow.Get<HelpWindowBehaviour>();
    opening = false;
    if (_helpPrepared) return false;
    help.FillPages();
    GameObject* pages[] = {help.helpList1, help.helpList2, help.helpList3, help.helpList4};
    // Page numbers start at 1 and the array at 0. The clamp keeps the index valid: page 0 gives
    // the first list, page 9 the fourth.
    GameObject* shown = pages[std::clamp(help.Page(), 1, 4) - 1];
    opening = true;
    if (Text::PrepareOneUnder(*helpWindow, &help.content->gameObject())) return true;
    if (Text::PrepareOneUnder(*shown)) return true;
    opening = false;
    if (Text::PrepareOneUnder(*helpWindow)) return true;
    // Reached only when none of the calls above found work; later calls then return at once until
    // the screen size changes.
    _helpPrepared = true;
    return false;
}

void UiController::_SetRecordText() {
    const LevelRecord record = SaveManager::Instance().Record(_gc->Level());
    Text& line = recordText.Get<Text>();
    // Set before the lines are measured below, since the star's place depends on this text's
    // width.
    line.text = RecordText::RecordLine(record);
    GameObject* star = recordText->FindChild("Star");
    if (!star) return;
    star->SetActive(record.IsFlawless());
    auto* place = star->GetComponent<RectTransform>();
    // Without a rasterizer or a laid out line there is no width to measure, so the star keeps its
    // earlier place.
    if (!record.IsFlawless() || !place || !FontRasterizer::Get() || line.Lines().empty()) return;
    // Just after the centred line's end: half its width (pixels to canvas units) and a gap.
    const float unitPx = Canvas::ScaleFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    const float halfWidth = 0.5f * static_cast<float>(line.Lines().front().widthPx) / unitPx;
    place->anchoredPosition({halfWidth + 20.0f, 0.0f});
}

void UiController::_SetDepthText() {
    depthText.Get<Text>().text = RecordText::DepthText(_gc->Depth(), StageManager::Instance().GetMaxDepth(_gc->Level()));
}

void UiController::_SetScoreText() {
    scoreText.Get<ScoreTextBehaviour>().SetScoreText(_gc->Level(), _gc->Depth());
}

void UiController::ChangedScreenSize() {
    // The prepared help layouts belong to the old screen size and have to be made again.
    _helpPrepared = false;
    transitionPanel.Get<TransitionPanelBehaviour>().Resize();
    // Every element goes back to its base position before any shift, so repeated size changes do
    // not add up.
    Place(scoreText, _SCORE_TEXT_POS);
    Place(prevButton, _PREV_BUTTON_POS);
    Place(nextButton, _NEXT_BUTTON_POS);
    Place(helpButton, _HELP_BUTTON_POS);
    Place(tapToStartText, _TAP_TO_START_TEXT_POS);
    Place(recordText, _RECORD_TEXT_POS);
    Place(depthText, _DEPTH_TEXT_POS);
    Place(endingButton, _ENDING_BUTTON_POS);
    Place(settingsButton, _SETTINGS_BUTTON_POS);
    const Vec2 s = _gc->ScreenSize();
    const Vec2 g = _gc->GameSize();
    // The surplus beside or above the game area is split in two, and elements move inwards by one
    // half: 1000 against 800 pixels gives 100. Only one direction is handled for each size, with
    // width first.
    if (s.x > g.x) {
        const float h = (s.x - g.x) * 0.5f;
        Shift(prevButton, {h, 0});
        Shift(nextButton, {-h, 0});
        Shift(helpButton, {-h, 0});
        Shift(settingsButton, {-h, 0});
        Shift(endingButton, {h, 0});
    } else if (s.y > g.y) {
        const float v = (s.y - g.y) * 0.5f;
        Shift(scoreText, {0, -v});
        Shift(helpButton, {0, -v});
        Shift(settingsButton, {0, -v});
        // The start text moves up while the others move down, as y grows upwards.
        Shift(tapToStartText, {0, v});
        Shift(recordText, {0, -v});
        Shift(depthText, {0, -v});
        Shift(endingButton, {0, -v});
    }
}

void UiController::OnClickPrevButton() {
    // The press is only posted as a key event; the level does not change here, and the display
    // follows through ChangedLevel.
    InputManager::Instance().SetKeyEvent(InputManager::KEY_PREV_BUTTON);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickNextButton() {
    InputManager::Instance().SetKeyEvent(InputManager::KEY_NEXT_BUTTON);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickHelpButton(bool isAutoStart, int page) {
    _justChanged = true;  // the opening frame draws the window: it prepares nothing else
    helpWindow->SetActive(true);
    HelpWindowBehaviour& help = helpWindow.Get<HelpWindowBehaviour>();
    help.IsAutoStart(isAutoStart);
    // Any page below 1 is passed on as -1, so 0 and negative numbers mean the same to the help
    // window.
    help.ReStert(page < 1 ? -1 : page);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
    // Stored for automatic and manual openings alike; _PrepareHelpOnLastPage reads it later.
    SaveManager::Instance().IsShowedHelp(true);
}

void UiController::ShowContinueWindow() {
    continueWindow->SetActive(true);
    // The count is raised by one for the title, so a count of 0 shows as 1.
    continueWindow.Get<ContinueWindowBehaviour>().SetTitleText(_gc->ContinueCount() + 1, _gc->ContinueMaxCount());
}

void UiController::ShowMessageWindow(int textKey, std::function<void()> okCb, std::function<void()> closeCb) {
    // Both callbacks are moved into the window's setup, so this method must not use them
    // afterwards.
    messageWindow->SetActive(true);
    messageWindow.Get<MessageWindowBehaviour>().Setup(textKey, std::move(okCb), std::move(closeCb));
}

void UiController::ShowEndingWindow() {
    endingWindow->SetActive(true);
    const SaveManager& save = SaveManager::Instance();
    endingWindow.Get<EndingWindowBehaviour>().Setup(StageManager::Instance().GetMaxLevel(), save.TotalTimeMs(), save.TotalDeaths());
}

void UiController::OnClickEndingButton() {
    ShowEndingWindow();
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickSettingsButton() {
    settingsWindow->SetActive(true);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::ShowTurnScreen(bool on) {
    // The turn screen is optional: a scene that does not wire it is left alone.
    if (turnScreen) turnScreen->SetActive(on);
}

// True before the first wipe and after each finished one, so it alone does not tell whether the
// area is covered.
bool UiController::IsTransitionPanelIdel() const {
    return transitionPanel.Get<TransitionPanelBehaviour>().State() == TransitionPanelBehaviour::IDEL;
}

void UiController::TransitionPanelShow() {
    // The panel switches itself off at the end of a hide, so it must be active again before Show
    // starts its routines.
    transitionPanel->SetActive(true);
    transitionPanel.Get<TransitionPanelBehaviour>().Show();
}

void UiController::TransitionPanelHide() {
    // Nothing is deactivated here, because the panel has to stay active until its last tile is
    // gone.
    transitionPanel.Get<TransitionPanelBehaviour>().Hide();
}

float UiController::GetTransitionPanelEffectTime() const {
    // 58 steps of 0.01 s, 0.58 s in all, the same for the tile wipe and the fade.
    return transitionPanel.Get<TransitionPanelBehaviour>().GetEffectTime();
}
