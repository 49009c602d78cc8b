#pragma once
// Needles: a body carrying the character that enters them marks it dead.

#include "game/flow/AbstractBehaviour.h"

class NeedleBehaviour : public AbstractBehaviour {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};
