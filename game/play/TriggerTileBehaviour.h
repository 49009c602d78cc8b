#pragma once
// A marker tile that the editor shows and the game hides: fully transparent from creation.

#include "engine/core/Behaviour.h"

class TriggerTileBehaviour : public Behaviour {
public:
    void Awake() override;
};
