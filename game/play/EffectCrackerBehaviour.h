#pragma once
// A celebration emitter standing on one side below the character: at a clear it takes its
// place and fires its three particle systems 0.6 to 1.0 s later.

#include "game/flow/AbstractBehaviour.h"

class EffectCrackerBehaviour : public AbstractBehaviour {
public:
    enum TYPE : int { LEFT = 0, RIGHT = 1 };

    GameObject* p01 = nullptr;
    GameObject* p02 = nullptr;
    GameObject* p03 = nullptr;
    int type = LEFT;

    void Start() override;
    void Update() override;

private:
    void _UpdateClear();
    void _SetPos();
    void _Play();
    void _Restart();

    bool _isPlayed = false;
    bool _isRestarted = true;
};
