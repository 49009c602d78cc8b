#pragma once
// A message box with a text from the text table, an OK and a close button, each with an
// optional callback that is called once.

#include <functional>

#include "engine/core/Wire.h"
#include "game/ui/BaseWindowBehaviour.h"

class Button;
class Text;

class MessageWindowBehaviour : public BaseWindowBehaviour {
public:
    Wire<Text> messageText{this, "messageText"};
    Wire<Button> closeButton{this, "closeButton"};
    Wire<Button> okButton{this, "okButton"};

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
