#pragma once
// The banner over a level clear's celebration ("CLEAR!", クリア！ in Japanese): pops in when the
// diamond's bursts do, 0.6 s into the clear, and goes when the clear ends. Drawn on a canvas
// of its own below the game's UI (the wipe covers it) and never takes the pointer.

#include "game/flow/AbstractBehaviour.h"

class ClearBannerBehaviour : public AbstractBehaviour {
public:
    static constexpr float _DELAY = 0.6f;      // the diamond's own delay before its bursts
    static constexpr float _POP_SECONDS = 0.35f;

    GameObject* banner = nullptr;  // the ribbon with its label; inactive while not shown

    void Start() override;
    void Update() override;

    bool IsShown() const { return _shown; }
    // The banner's scale `elapsed` seconds after it starts to pop in: over 1 on the way, 1 at rest.
    static float ScaleAt(float elapsed);

private:
    void _Show(bool on);

    bool _inClear = false;
    bool _shown = false;
    float _clearTime = 0.0f;
};
