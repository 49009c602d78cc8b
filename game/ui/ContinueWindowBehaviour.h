#pragma once
// The continue window after a fall with continues left: a rewarded ad buys a continue,
// closing ends the play.

#include "engine/core/Wire.h"
#include "engine/ui/Button.h"
#include "game/ui/BaseWindowBehaviour.h"

class GameState;
class Text;
class UiController;

class ContinueWindowBehaviour : public BaseWindowBehaviour {
public:
    Wire<Text> titleText{this, "titleText"};
    Wire<GameObject, Button> adButton{this, "adButton"};
    // The UI controller, for the error message when no ad can be shown (scene data).
    Wire<UiController> uiController{this, "uiController"};

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // "CONTINUE? (curent/max)".
    void SetTitleText(int curent, int max);
    void OnClickCloseButton() override;

private:
    void _OnClickAdButton();
    void _RewardVideoSuccess();

    GameState* _gc = nullptr;
};
