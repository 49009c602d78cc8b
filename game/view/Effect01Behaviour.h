#pragma once
// The first clear burst: pops in with a quadratic ease-out to scale 8 and spins +30°/s.

#include "game/view/SpinningBurstBehaviour.h"

class Effect01Behaviour : public SpinningBurstBehaviour {
public:
    static constexpr float _SHOW_TIME = 0.6f;
    static constexpr Vec3 _SHOW_SIZE{8, 8, 1};
    static constexpr Vec3 _HIDE_SIZE{0, 0, 1};

    Effect01Behaviour()
        : SpinningBurstBehaviour({_SHOW_TIME, _SHOW_SIZE, _HIDE_SIZE, 30.0f, [](float p) { return p * (2.0f - p); }}) {}
};
