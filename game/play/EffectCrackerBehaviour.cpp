/*
 * Places a burst beside the character when the level clears and fires it after a random wait. The
 * first Update in CLEAR sets the place and schedules _Play; the next ENTRY stops the particles and
 * arms it again. _isPlayed and _isRestarted make each happen once per round, and without a game
 * state Update does nothing.
 */
#include "game/play/EffectCrackerBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/Define.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/flow/Proc.h"
#include "game/services/SoundManager.h"
#include "game/view/SeList.h"

namespace {
}  // namespace

void EffectCrackerBehaviour::Start() {
    AbstractBehaviour::Start();
    _isPlayed = false;
    _isRestarted = true;
}

void EffectCrackerBehaviour::Update() {
    if (!_gc) return;
    if (_gc->Phase() == phase::CLEAR) _UpdateClear();
    if (_gc->Phase() == phase::ENTRY && !_isRestarted) _Restart();
}

void EffectCrackerBehaviour::_UpdateClear() {
    if (_isPlayed) return;
    _SetPos();
    const float r = Random::Value();
    StartRoutine(Proc::DELAY_METHID(0.6f + 0.4f * r, [this] { _Play(); }));
    // Set when the burst is scheduled, not when it fires, so the CLEAR frames during the wait do
    // not start more routines.
    _isPlayed = true;
    _isRestarted = false;
}

void EffectCrackerBehaviour::_SetPos() {
    const Vec2 s = _gc->GetCurrentStartPos();
    const Vec2 p = _gc->GetPlayerPos();
    // Beside the character at its feet, kept within the game area's 9 half-width
    // around the column the camera centres on, so that the whole burst is seen.
    const auto across = [&](float side) { return std::clamp(p.x + side * _OFFSET_X, s.x - _MAX_FROM_CENTRE_X, s.x + _MAX_FROM_CENTRE_X); };
    // With the column at x = 0 and the character at 3, RIGHT wants 9 and is held at 7, while LEFT
    // stands at -3.
    switch (type) {
        case LEFT:
            transform().position({across(-1.0f), p.y + _OFFSET_Y, Define::Z_ORDER_MAIN_EFFECTS});
            transform().rotationZ(-10.0f);
            break;
        case RIGHT:
            transform().position({across(1.0f), p.y + _OFFSET_Y, Define::Z_ORDER_MAIN_EFFECTS});
            transform().rotationZ(10.0f);
            break;
        default:
            transform().position({0, 0, 0});
            transform().rotationZ(0.0f);
            break;
    }
}

void EffectCrackerBehaviour::_Play() {
    for (ParticleSystem* p : {p01.get(), p02.get(), p03.get()}) p->Play();
    SoundManager::Instance().PlaySe(SeList::ID_020, 0.0f);
}

void EffectCrackerBehaviour::_Restart() {
    for (ParticleSystem* p : {p01.get(), p02.get(), p03.get()}) p->Stop();
    _isPlayed = false;
    _isRestarted = true;
}
