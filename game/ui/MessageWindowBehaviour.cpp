/*
 * Runs the clicked button's callback, if Setup gave one, and then hands over to the base class's
 * close handler.
 */
#include "game/ui/MessageWindowBehaviour.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/WindowTrace.h"

void MessageWindowBehaviour::Awake() {
    closeButton->onClick.AddListener([this] { OnClickCloseButton(); });
    okButton->onClick.AddListener([this] { _OnClickOkButton(); });
}

void MessageWindowBehaviour::OnEnable() { WindowTrace::Changed(game_windows::MESSAGE, true); }
void MessageWindowBehaviour::OnDisable() { WindowTrace::Changed(game_windows::MESSAGE, false); }

void MessageWindowBehaviour::Setup(int textKey, std::function<void()> okCb, std::function<void()> closeCb) {
    _okCb = std::move(okCb);
    _closeCb = std::move(closeCb);
    messageText->text = LocalizationManager::Instance().GetText(textKey);
}

void MessageWindowBehaviour::OnClickCloseButton() {
    if (_closeCb) {
        // Taken out and cleared before the call, so a callback that calls Setup again keeps its
        // new callbacks, and a nested click cannot run this one twice.
        auto cb = std::move(_closeCb);
        _closeCb = nullptr;
        cb();
    }
    BaseWindowBehaviour::OnClickCloseButton();
}

void MessageWindowBehaviour::_OnClickOkButton() {
    if (_okCb) {
        auto cb = std::move(_okCb);
        _okCb = nullptr;
        cb();
    }
    // Calls the base version directly, so OK does not run the close callback.
    BaseWindowBehaviour::OnClickCloseButton();
}
