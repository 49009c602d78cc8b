#include "game/ui/UiController.h"

#include "game/flow/Proc.h"
#include "game/play/InputManager.h"
#include "game/services/SaveManager.h"
#include "game/services/SeList.h"
#include "game/services/SoundManager.h"

void UiController::OnClickPrevButton() {
    InputManager::Instance().SetKeyEvent(InputManager::KEY_PREV_BUTTON);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickNextButton() {
    InputManager::Instance().SetKeyEvent(InputManager::KEY_NEXT_BUTTON);
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
}

void UiController::OnClickHelpButton(bool /*isAutoStart*/, int /*page*/) {
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
    SaveManager::Instance().IsShowedHelp(true);
}

void UiController::TransitionPanelShow() {
    _transitionActive = true;
    if (IsTransitionPanelIdel()) {
        SoundManager::Instance().PlaySe(SeList::ID_035, 0.0f);
        _StartTransition(SHOW, true);
    }
}

void UiController::TransitionPanelHide() {
    if (IsTransitionPanelIdel()) _StartTransition(HIDE, false);
}

void UiController::_StartTransition(int state, bool activeAfter) {
    _transitionState = state;
    StartRoutine(Proc::DELAY_METHID(GetTransitionPanelEffectTime(), [this, activeAfter] {
        _transitionState = IDEL;
        _transitionActive = activeAfter;
    }));
}
