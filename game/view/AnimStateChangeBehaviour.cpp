/*
 * A two-state toggle driven by physics steps: state 0 makes a random draw, and state 1 falls back
 * to 0 on the next step without one.
 */
#include "game/view/AnimStateChangeBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/Animator.h"

void AnimStateChangeBehaviour::Start() {
    _anim = gameObject().GetComponent<Animator>();
    _state = 0;
}

void AnimStateChangeBehaviour::FixedUpdate() {
    if (_state == 0) {
        // The default frequency of 5 gives a threshold of 0.005.
        if (Random::Value() < static_cast<float>(frequency) / 1000.0f) {
            _state = 1;
            if (_anim) _anim->SetInteger("state", 1);
        }
        return;
    }
    _state = 0;
    if (_anim) _anim->SetInteger("state", 0);
}
