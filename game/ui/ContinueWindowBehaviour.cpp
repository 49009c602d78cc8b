/*
 * Lets the player pay for a continue with a rewarded ad and tells analytics which way the window
 * was left. The ad button leads through the ad manager to _RewardVideoSuccess, which marks the
 * game state as continuing; the close button sends it to its entry phase instead. Both ways report
 * first and end in the base class's close.
 */
#include "game/ui/ContinueWindowBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/flow/GameState.h"
#include "game/services/AdManager.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UiController.h"
#include "game/ui/WindowTrace.h"
#include "game/view/SeList.h"

void ContinueWindowBehaviour::Start() {
    _gc = AbstractBehaviour::FindGameController(gameObject());
    adButton->SetActive(true);
    adButton.Get<Button>().onClick.AddListener([this] { _OnClickAdButton(); });
}

void ContinueWindowBehaviour::OnEnable() {
    WindowTrace::Changed(game_windows::CONTINUE, true);
    // An earlier load may have failed: the ad button should find an ad if one can be had.
    AdManager::Instance().EnsureRewardedAdRequested();
}
void ContinueWindowBehaviour::OnDisable() { WindowTrace::Changed(game_windows::CONTINUE, false); }

void ContinueWindowBehaviour::SetTitleText(int curent, int max) {
    titleText->text = "CONTINUE? (" + std::to_string(curent) + "/" + std::to_string(max) + ")";
}

void ContinueWindowBehaviour::_OnClickAdButton() {
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
    AdManager& ads = AdManager::Instance();
    // With no ad ready only a message opens, and this window stays open behind it.
    if (ads.IsRewardedAdReady()) {
        ads.ShowRewardedAd([this] { _RewardVideoSuccess(); }, nullptr);
        return;
    }
    uiController->ShowMessageWindow(LocalizationManager::ERROR_1, nullptr, nullptr);
}

void ContinueWindowBehaviour::_RewardVideoSuccess() {
    if (!_gc) return;
    // Reported before the count goes up: with one continue used so far, the report says 1 and the
    // state then holds 2.
    AnalyticsManager::Instance().ReportGameOver(_gc->Level(), _gc->Depth(), _gc->ContinueCount(), true);
    _gc->IsContinuing(true);
    _gc->ContinueCount(_gc->ContinueCount() + 1);
    // The base class's version is named outright, because this class's own override would report a
    // refusal and leave for the entry phase.
    BaseWindowBehaviour::OnClickCloseButton();
}

void ContinueWindowBehaviour::OnClickCloseButton() {
    if (_gc) {
        AnalyticsManager::Instance().ReportGameOver(_gc->Level(), _gc->Depth(), _gc->ContinueCount(), false);
        _gc->ToEntryPhase(0.0f, false);
    }
    BaseWindowBehaviour::OnClickCloseButton();
}
