#pragma once
// The diamond at the end of a level: touching it clears the level. It rises 10 units in
// 1.2 s, fires the clear effects and sounds 0.6 s after the contact, and leads back to entry,
// through an interstitial when one is due. It is back in place on the next entry.

#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/view/AbstractEffectBehaviour.h"

class ParticleSystem;

class DiamondBehaviour : public AbstractBehaviour {
public:
    // The two clear bursts (objects with an effect behaviour) and the glitter's particle system.
    using Burst = Wire<GameObject, AbstractEffectBehaviour>;
    Burst effect01{this, "effect01"};
    Burst effect02{this, "effect02"};
    Wire<ParticleSystem> particle01{this, "particle01"};

    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(Collider2D& other) override;

private:
    void _UpdateClear();
    void _UpdateEntry();
    void _OnClear();
    void _Restart();

    Vec3 _startPos;
    Vec3 _endPos;
    float _startTime = 0.0f;
    bool _isFloating = false;
    bool _isRestarted = true;
};
