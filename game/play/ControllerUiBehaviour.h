#pragma once
// The on-screen stick shown during play: its knob slides sideways with the finger.

#include "engine/core/Behaviour.h"

class ControllerUiBehaviour : public Behaviour {
public:
    GameObject* topSp = nullptr;  // the knob

    // px in [-1, 1]: the knob's anchored x becomes px × 80 canvas units.
    void SetTopSpPos(float px);
};
