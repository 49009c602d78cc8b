#pragma once
// The banner over a level clear's celebration ("CLEAR!", クリア！ in Japanese): pops in when the
// diamond's bursts do, 0.6 s into the clear, and goes when the clear ends. Drawn on a canvas
// of its own below the game's UI (the wipe covers it) and never takes the pointer.

#include "engine/core/Wire.h"
#include "game/view/ClearPopBehaviour.h"

class ClearBannerBehaviour : public ClearPopBehaviour {
public:
    static constexpr float _DELAY = 0.6f;      // the diamond's own delay before its bursts
    static constexpr float _POP_SECONDS = 0.35f;

    Wire<GameObject> banner{this, "banner"};  // the ribbon with its label; inactive while not shown

    // The banner's scale `elapsed` seconds after it starts to pop in: over 1 on the way, 1 at rest.
    static float ScaleAt(float elapsed);

protected:
    GameObject* _Target() const override { return banner; }
    float _Delay() const override { return _DELAY; }
    float _Scale(float elapsed) const override { return ScaleAt(elapsed); }
};
