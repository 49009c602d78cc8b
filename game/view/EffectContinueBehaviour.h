#pragma once
// The continue effect: two particle emitters and three circling objects, shown while a
// continue carries the character back.

#include "game/view/AbstractEffectBehaviour.h"

class EffectContinueBehaviour : public AbstractEffectBehaviour {
public:
    GameObject* p01 = nullptr;  // particle emitters
    GameObject* p02 = nullptr;
    GameObject* e01 = nullptr;  // circling objects (Effect03Behaviour)
    GameObject* e02 = nullptr;
    GameObject* e03 = nullptr;

    void Show() override;
    void Hide() override;
};
