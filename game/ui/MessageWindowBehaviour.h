#pragma once
// A message box with a text from the text table, an OK and a close button, each with an
// optional callback that is called once.

#include <functional>

#include "game/ui/BaseWindowBehaviour.h"

class MessageWindowBehaviour : public BaseWindowBehaviour {
public:
    GameObject* messageText = nullptr;
    GameObject* closeButton = nullptr;
    GameObject* okButton = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"messageText", messageText}, {"closeButton", closeButton}, {"okButton", okButton}};
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Setup(int textKey, std::function<void()> okCb, std::function<void()> closeCb);
    void OnClickCloseButton() override;

private:
    void _OnClickOkButton();

    std::function<void()> _okCb;
    std::function<void()> _closeCb;
};
