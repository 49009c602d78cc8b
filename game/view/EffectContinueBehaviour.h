#pragma once
// The continue effect: two particle emitters and three circling objects, shown while a
// continue carries the character back.

#include "engine/core/Wire.h"
#include "game/view/AbstractEffectBehaviour.h"
#include "game/view/Effect03Behaviour.h"

class ParticleSystem;

class EffectContinueBehaviour : public AbstractEffectBehaviour {
public:
    Wire<ParticleSystem> p01{this, "p01"};  // the emitters' particle systems
    Wire<ParticleSystem> p02{this, "p02"};
    using Circler = Wire<GameObject, Effect03Behaviour>;  // a circling object
    Circler e01{this, "e01"};
    Circler e02{this, "e02"};
    Circler e03{this, "e03"};

    void Show() override;
    void Hide() override;
};
