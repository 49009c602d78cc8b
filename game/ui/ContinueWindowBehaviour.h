#pragma once
// The continue window after a fall with continues left: a rewarded ad buys a continue,
// closing ends the play.

#include "game/ui/BaseWindowBehaviour.h"

class GameState;
class Text;

class ContinueWindowBehaviour : public BaseWindowBehaviour {
public:
    Text* titleText = nullptr;
    GameObject* adButton = nullptr;
    // The UI controller, for the error message when no ad can be shown (scene data).
    GameObject* uiController = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"titleText", titleText}, {"adButton", adButton}, {"uiController", uiController}};
    }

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
