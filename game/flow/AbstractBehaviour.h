#pragma once
// Base of the scene behaviours that read the game state: finds the game controller once,
// before the first frame, through the tag "GameController".

#include "engine/core/Behaviour.h"

class GameController;

class AbstractBehaviour : public Behaviour {
public:
    void Start() override;

    // The game controller of the scene that `anyObject` belongs to, or nullptr.
    static GameController* FindGameController(const GameObject& anyObject);

protected:
    GameController* _gc = nullptr;
};
