#pragma once
// Base of the scene behaviours that read the game state: finds the game controller once,
// before the first frame, through the tag "GameController", and holds it as the GameState
// it implements (what a behaviour may read of the game and ask of it).

#include "engine/core/Behaviour.h"

class GameState;

class AbstractBehaviour : public Behaviour {
public:
    void Start() override;

    // The game controller of the scene that `anyObject` belongs to, or nullptr.
    static GameState* FindGameController(const GameObject& anyObject);

protected:
    GameState* _gc = nullptr;
};
