#pragma once
// A door trigger: every entry advances the depth by one.

#include "game/flow/AbstractBehaviour.h"

class TriggerDoorsBehaviour : public AbstractBehaviour {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};
