#pragma once
// The second clear burst: pops in with a quadratic ease-in to scale 7 and spins −20°/s.

#include "game/view/SpinningBurstBehaviour.h"

class Effect02Behaviour : public SpinningBurstBehaviour {
public:
    static constexpr float _SHOW_TIME = 0.6f;
    static constexpr Vec3 _SHOW_SIZE{7, 7, 1};
    static constexpr Vec3 _HIDE_SIZE{0, 0, 1};

    Effect02Behaviour() : SpinningBurstBehaviour({_SHOW_TIME, _SHOW_SIZE, _HIDE_SIZE, -20.0f, [](float p) { return p * p; }}) {}
};
