#pragma once
// A celebration emitter standing on one side of the character: at a clear it takes its place
// (6 units beside it at its feet, inside the view) and fires its three particle systems 0.6
// to 1.0 s later.

#include "engine/core/Wire.h"
#include "game/flow/AbstractBehaviour.h"

class ParticleSystem;

class EffectCrackerBehaviour : public AbstractBehaviour {
public:
    enum TYPE : int { LEFT = 0, RIGHT = 1 };

    static constexpr float _OFFSET_X = 6.0f;            // beside the character
    static constexpr float _OFFSET_Y = 0.5f;            // about its feet
    static constexpr float _MAX_FROM_CENTRE_X = 7.0f;   // from the column the camera centres on

    // The particle systems of its three emitters.
    Wire<ParticleSystem> p01{this, "p01"};
    Wire<ParticleSystem> p02{this, "p02"};
    Wire<ParticleSystem> p03{this, "p03"};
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
