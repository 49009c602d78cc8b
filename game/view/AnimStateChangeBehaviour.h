#pragma once
// Now and then plays its object's one-off animation: each physics step, with a chance of
// `frequency` thousandths, sets the animation parameter "state" to 1 for exactly one step.

#include "engine/core/Behaviour.h"

class Animator;

class AnimStateChangeBehaviour : public Behaviour {
public:
    int frequency = 5;

    void Start() override;
    void FixedUpdate() override;

private:
    Animator* _anim = nullptr;
    int _state = 0;
};
