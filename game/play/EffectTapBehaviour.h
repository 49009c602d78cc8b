#pragma once
// The ripple left by a press outside play: doubles in size and fades out within 0.15 s, then
// removes itself, so nothing of it is left once the finger is at rest.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class EffectTapBehaviour : public Behaviour {
public:
    GameObject* e04 = nullptr;  // the part that is scaled
    static constexpr float _lifeTime = 0.15f;

    void Start() override;
    void Update() override;

private:
    float _t = 0.0f;
    Vec3 _startSize{1, 1, 1};
    Vec3 _endSize{2, 2, 1};
    float _startAlpha = 1.0f;  // the part's opacity as built
};
