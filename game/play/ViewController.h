#pragma once
// The view sub-controller: shows the character in play and hides it on stage select,
// places it on the start point of the level, and hands it over from depth to depth.

#include "engine/core/Math.h"
#include "game/flow/AbstractSubController.h"

class PlayerBehaviour;

class ViewController : public AbstractSubController {
public:
    GameObject* player = nullptr;
    GameObject* logos = nullptr;
    GameObject* dummyPlayers = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"player", player}, {"logos", logos}, {"dummyPlayers", dummyPlayers}};
    }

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

    PlayerBehaviour* _player = nullptr;
};
