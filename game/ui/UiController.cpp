#include "game/ui/UiController.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameController.h"
#include "game/play/InputManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SeList.h"
#include "game/services/SoundManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/ContinueWindowBehaviour.h"
#include "game/ui/HelpWindowBehaviour.h"
#include "game/ui/MessageWindowBehaviour.h"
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

void Place(GameObject* o, Vec2 anchored) {
    if (auto* r = On<RectTransform>(o)) r->anchoredPosition(anchored);
}

// Moves an element by whole pixels on the screen, keeping its anchors.
void Shift(GameObject* o, Vec2 px) {
    if (auto* r = On<RectTransform>(o)) r->screenPosition(r->screenPosition() + px);
}

}  // namespace

void UiController::ChangedPhase() {
    if (_gc->Phase() == GameController::STAGE_SELECT) {
        SetActive(helpButton, true);
        SetActive(tapToStartText, true);
        ChangedLevel();
        return;
    }
    for (GameObject* o : {prevButton, nextButton, helpButton, tapToStartText}) SetActive(o, false);
}

void UiController::ChangedLevel() {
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
}

void UiController::ChangedDepth() { _SetScoreText(); }

void UiController::_SetScoreText() {
    if (auto* score = On<ScoreTextBehaviour>(scoreText)) score->SetScoreText(_gc->Level(), _gc->Depth());
}

void UiController::ChangedScreenSize() {
    if (auto* panel = On<TransitionPanelBehaviour>(transitionPanel)) panel->Resize();
    Place(scoreText, _SCORE_TEXT_POS);
    Place(prevButton, _PREV_BUTTON_POS);
    Place(nextButton, _NEXT_BUTTON_POS);
    Place(helpButton, _HELP_BUTTON_POS);
    Place(tapToStartText, _TAP_TO_START_TEXT_POS);
    const Vec2 s = _gc->ScreenSize();
    const Vec2 g = _gc->GameSize();
    if (s.x > g.x) {
        const float h = (s.x - g.x) * 0.5f;
        Shift(prevButton, {h, 0});
        Shift(nextButton, {-h, 0});
        Shift(helpButton, {-h, 0});
    } else if (s.y > g.y) {
        const float v = (s.y - g.y) * 0.5f;
        Shift(scoreText, {0, -v});
        Shift(helpButton, {0, -v});
        Shift(tapToStartText, {0, v});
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
