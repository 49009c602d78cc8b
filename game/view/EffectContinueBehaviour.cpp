/*
 * Passes one show or hide on to both emitters and the three circling objects, which then run their
 * own transitions.
 */
#include "game/view/EffectContinueBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/view/Effect03Behaviour.h"

void EffectContinueBehaviour::Show() {
    _state = SHOW;
    for (ParticleSystem* p : {p01.get(), p02.get()}) p->Play();
    for (const Circler* e : {&e01, &e02, &e03}) {
        (*e)->SetActive(true);
        e->Get<Effect03Behaviour>().Show();
    }
}

void EffectContinueBehaviour::Hide() {
    _state = HIDE;
    for (ParticleSystem* p : {p01.get(), p02.get()}) p->Stop();
    // The circling objects stay active here; hiding only starts their own hide step.
    for (const Circler* e : {&e01, &e02, &e03}) e->Get<Effect03Behaviour>().Hide();
}
