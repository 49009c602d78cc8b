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
#include "game/view/SeList.h"
#include "game/services/SoundManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/ContinueWindowBehaviour.h"
#include "game/ui/EndingWindowBehaviour.h"
#include "game/ui/HelpWindowBehaviour.h"
#include "game/ui/MessageWindowBehaviour.h"
#include "game/ui/RecordText.h"
#include "game/ui/ScoreTextBehaviour.h"
#include "game/ui/TransitionPanelBehaviour.h"

namespace {

template <class T>
T* On(GameObject* o) {
    return o ? o->GetComponent<T>() : nullptr;
}

void SetActive(GameObject* o, bool on) {
    if (o) o->SetActive(on);
}

void SetText(GameObject* o, const std::string& text) {
    if (auto* label = On<Text>(o)) label->text = text;
}

void Place(GameObject* o, Vec2 anchored) {
    if (auto* r = On<RectTransform>(o)) r->anchoredPosition(anchored);
}

// Moves an element by whole pixels on the screen, keeping its anchors.
void Shift(GameObject* o, Vec2 px) {
    if (auto* r = On<RectTransform>(o)) r->screenPosition(r->screenPosition() + px);
}

}  // namespace

void UiController::ChangedPhase() {
    _justChanged = true;
    const int phase = _gc->Phase();
    SetActive(depthText, phase == phase::PLAY || phase == phase::CONTINUE || phase == phase::CLEAR);
    if (phase == phase::STAGE_SELECT) {
        SetActive(helpButton, true);
        SetActive(settingsButton, true);
        SetActive(tapToStartText, true);
        SetActive(recordText, true);
        SetActive(endingButton, SaveManager::Instance().IsGameFinished());
        ChangedLevel();
        return;
    }
    for (GameObject* o : {prevButton, nextButton, helpButton, tapToStartText, recordText, endingButton, settingsButton}) {
        SetActive(o, false);
    }
}

void UiController::ChangedLevel() {
    _justChanged = true;
    const int level = _gc->Level();
    if (level == 1) {
        SetActive(prevButton, false);
        SetActive(nextButton, true);
    } else {
        SetActive(prevButton, true);
        SetActive(nextButton, level != StageManager::Instance().GetMaxLevel());
    }
    if (level == _gc->UnlockedLevel()) SetActive(nextButton, false);
    _SetScoreText();
    _SetRecordText();
    _SetDepthText();
}

void UiController::ChangedDepth() {
    _justChanged = true;
    _SetScoreText();
    _SetDepthText();
}

void UiController::Start() {
    AbstractSubController::Start();
    AddWorkAhead([this] { return !_changedThisFrame && _PrepareOne(); });
}

void UiController::Update() {
    if (!_helpOpeningLaidOut && _gc && FontRasterizer::Get() && _gc->Phase() == phase::ENTRY) _LayOutHelpOpening();
    _changedThisFrame = _justChanged;
    _justChanged = false;
}

bool UiController::_PrepareOne() {
    if (!_gc || !FontRasterizer::Get()) return false;
    const int phase = _gc->Phase();
    const int level = _gc->Level();
    const int depth = _gc->Depth();
    const int maxDepth = StageManager::Instance().GetMaxDepth(level);
    auto* score = On<Text>(scoreText);
    auto* counter = On<Text>(depthText);
    if (phase == phase::STAGE_SELECT) {
        // A level start shows the depth counter, hidden until then; the help may open, from
        // level 3 on its last page the first time.
        if (counter && counter->Prepare(counter->text)) return true;
        if (_PrepareHelpOnLastPage(level)) return true;
        bool opening = false;
        return _PrepareHelpStep(opening);
    }
    if (phase == phase::PLAY || phase == phase::CONTINUE) {
        if (depth >= maxDepth) return false;
        if (score && score->Prepare(ScoreTextBehaviour::_getDepthScoreText(depth + 1))) return true;
        return counter && counter->Prepare(RecordText::DepthText(depth + 1, maxDepth));
    }
    if (phase == phase::CLEAR && level < StageManager::Instance().GetMaxLevel()) {
        // The next level's stage select: its score, record line and counter.
        if (score && score->Prepare("LEVEL:" + std::to_string(level + 1))) return true;
        auto* record = On<Text>(recordText);
        if (record && record->Prepare(RecordText::RecordLine(SaveManager::Instance().Record(level + 1)))) return true;
        if (counter && counter->Prepare(RecordText::DepthText(0, StageManager::Instance().GetMaxDepth(level + 1)))) return true;
        // The next level's stage select shows the button back to this one.
        return prevButton && Text::PrepareOneUnder(*prevButton);
    }
    return false;
}

// The game's first entry lays out the view that the help opens with, whole: the first tap ever
// opens it, and may come in stage select's first frames, whose budget has no room for it.
void UiController::_LayOutHelpOpening() {
    _helpOpeningLaidOut = true;
    for (bool opening = true; opening;) {
        if (!_PrepareHelpStep(opening)) break;
    }
}

bool UiController::_PrepareHelpOnLastPage(int level) {
    const SaveManager& save = SaveManager::Instance();
    auto* help = On<HelpWindowBehaviour>(helpWindow);
    if (!help || level < 3 || !save.IsShowedHelp() || save.IsShowedHelp2()) return false;
    if (help->pagerText && help->pagerText->Prepare(help->PagerText(4))) return true;
    return help->helpList4 && Text::PrepareOneUnder(*help->helpList4);
}

bool UiController::_PrepareHelpStep(bool& opening) {
    auto* help = On<HelpWindowBehaviour>(helpWindow);
    opening = false;
    if (!help || _helpPrepared) return false;
    help->FillPages();
    GameObject* pages[] = {help->helpList1, help->helpList2, help->helpList3, help->helpList4};
    GameObject* shown = pages[std::clamp(help->Page(), 1, 4) - 1];
    opening = true;
    if (Text::PrepareOneUnder(*helpWindow, help->content)) return true;
    if (shown && Text::PrepareOneUnder(*shown)) return true;
    opening = false;
    if (Text::PrepareOneUnder(*helpWindow)) return true;
    _helpPrepared = true;
    return false;
}

void UiController::_SetRecordText() {
    const LevelRecord record = SaveManager::Instance().Record(_gc->Level());
    SetText(recordText, RecordText::RecordLine(record));
    GameObject* star = recordText ? recordText->FindChild("Star") : nullptr;
    if (!star) return;
    star->SetActive(record.IsFlawless());
    auto* line = On<Text>(recordText);
    auto* place = On<RectTransform>(star);
    if (!record.IsFlawless() || !line || !place || !FontRasterizer::Get() || line->Lines().empty()) return;
    // Just after the centred line's end: half its width (pixels to canvas units) and a gap.
    const float unitPx = Canvas::ScaleFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    const float halfWidth = 0.5f * static_cast<float>(line->Lines().front().widthPx) / unitPx;
    place->anchoredPosition({halfWidth + 20.0f, 0.0f});
}

void UiController::_SetDepthText() {
    SetText(depthText, RecordText::DepthText(_gc->Depth(), StageManager::Instance().GetMaxDepth(_gc->Level())));
}

void UiController::_SetScoreText() {
    if (auto* score = On<ScoreTextBehaviour>(scoreText)) score->SetScoreText(_gc->Level(), _gc->Depth());
}

void UiController::ChangedScreenSize() {
    _helpPrepared = false;
    if (auto* panel = On<TransitionPanelBehaviour>(transitionPanel)) panel->Resize();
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
        Shift(tapToStartText, {0, v});
        for (GameObject* o : {recordText, depthText, endingButton}) Shift(o, {0, -v});
    }
}

void UiController::OnClickPrevButton() {
    InputManager::Instance().SetKeyEvent(InputManager::KEY_PREV_BUTTON);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickNextButton() {
    InputManager::Instance().SetKeyEvent(InputManager::KEY_NEXT_BUTTON);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickHelpButton(bool isAutoStart, int page) {
    _justChanged = true;  // the opening frame draws the window: it prepares nothing else
    SetActive(helpWindow, true);
    if (auto* help = On<HelpWindowBehaviour>(helpWindow)) {
        help->IsAutoStart(isAutoStart);
        help->ReStert(page < 1 ? -1 : page);
    }
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
    SaveManager::Instance().IsShowedHelp(true);
}

void UiController::ShowContinueWindow() {
    SetActive(continueWindow, true);
    if (auto* window = On<ContinueWindowBehaviour>(continueWindow)) {
        window->SetTitleText(_gc->ContinueCount() + 1, _gc->ContinueMaxCount());
    }
}

void UiController::ShowMessageWindow(int textKey, std::function<void()> okCb, std::function<void()> closeCb) {
    SetActive(messageWindow, true);
    if (auto* window = On<MessageWindowBehaviour>(messageWindow)) window->Setup(textKey, std::move(okCb), std::move(closeCb));
}

void UiController::ShowEndingWindow() {
    SetActive(endingWindow, true);
    if (auto* window = On<EndingWindowBehaviour>(endingWindow)) {
        const SaveManager& save = SaveManager::Instance();
        window->Setup(StageManager::Instance().GetMaxLevel(), save.TotalTimeMs(), save.TotalDeaths());
    }
}

void UiController::OnClickEndingButton() {
    ShowEndingWindow();
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickSettingsButton() {
    SetActive(settingsWindow, true);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::ShowTurnScreen(bool on) { SetActive(turnScreen, on); }

bool UiController::IsTransitionPanelIdel() const {
    const auto* panel = On<TransitionPanelBehaviour>(transitionPanel);
    return !panel || panel->State() == TransitionPanelBehaviour::IDEL;
}

void UiController::TransitionPanelShow() {
    SetActive(transitionPanel, true);
    if (auto* panel = On<TransitionPanelBehaviour>(transitionPanel)) panel->Show();
}

void UiController::TransitionPanelHide() {
    if (auto* panel = On<TransitionPanelBehaviour>(transitionPanel)) panel->Hide();
}

float UiController::GetTransitionPanelEffectTime() const {
    const auto* panel = On<TransitionPanelBehaviour>(transitionPanel);
    return panel ? panel->GetEffectTime() : 0.58f;
}
