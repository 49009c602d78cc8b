#pragma once
// The background camera: sized for the whole screen, so that the bars beside or above the
// game area show background; nothing moves it.

#include "game/flow/AbstractBehaviour.h"

class BackgroundCameraBehaviour : public AbstractBehaviour {
public:
    // Half the width, in background world units, seen across the game area's width.
    static constexpr float FIX_X_SIZE = 12.15f;

    void Resize();
};
