#pragma once
// The view sub-controller: shows the character in play and hides it on stage select,
// places it on the start point of the level, and hands it over from depth to depth.

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "game/flow/AbstractSubController.h"
#include "game/play/PlayerBehaviour.h"

class ViewController : public AbstractSubController {
public:
    Wire<GameObject, PlayerBehaviour> player{this, "player"};
    Wire<GameObject> logos{this, "logos"};
    Wire<GameObject> dummyPlayers{this, "dummyPlayers"};

    void Start() override;
    // Title logos and standing figures' vertical offset above each level's start point.
    static float LogoOffset(float screenWidth, float screenHeight);

    // The character's world x and y.
    Vec2 GetPlayerPos() const;
    bool IsPlayerDead() const;

    void ChangedPhase() override;
    void ChangedLevel() override;
    void ChangedDepth() override;
    void ChangedScreenSize() override {}

protected:
    void _UpdateContinue() override;

private:
    void _PlaceLevelFigures();

    PlayerBehaviour* _player = nullptr;  // player's, fetched before the first frame
};
