#include "game/view/EffectContinueBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "game/view/Effect03Behaviour.h"

namespace {
ParticleSystem* Emitter(GameObject* o) { return o ? o->GetComponent<ParticleSystem>() : nullptr; }
Effect03Behaviour* Circler(GameObject* o) { return o ? o->GetComponent<Effect03Behaviour>() : nullptr; }
}  // namespace

void EffectContinueBehaviour::Show() {
    _state = SHOW;
    for (GameObject* p : {p01, p02}) {
        if (ParticleSystem* e = Emitter(p)) e->Play();
    }
    for (GameObject* e : {e01, e02, e03}) {
        if (!e) continue;
        e->SetActive(true);
        if (Effect03Behaviour* c = Circler(e)) c->Show();
    }
}

void EffectContinueBehaviour::Hide() {
    _state = HIDE;
    for (GameObject* p : {p01, p02}) {
        if (ParticleSystem* e = Emitter(p)) e->Stop();
    }
    for (GameObject* e : {e01, e02, e03}) {
        if (Effect03Behaviour* c = Circler(e)) c->Hide();
    }
}
