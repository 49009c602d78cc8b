/*
 * Runs the end of a level from the diamond's contact to the return to entry. The contact requests
 * CLEAR, starts the clock and schedules _OnClear; Update lifts the diamond while the phase is
 * CLEAR and puts it back at ENTRY. _OnClear fires the effects and picks the way back, with or
 * without an ad. _isFloating ends the rise at the top, and _isRestarted keeps the reset from
 * repeating each ENTRY frame.
 */
#include "game/play/DiamondBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/flow/Proc.h"
#include "game/services/AdManager.h"
#include "game/services/SoundManager.h"
#include "game/view/AbstractEffectBehaviour.h"
#include "game/view/SeList.h"

namespace {

// The two halves meet at 0.5; k = 0.25 gives 0.125 and k = 0.75 gives 0.875.
float QuadEaseInOut(float k) { return k < 0.5f ? 2.0f * k * k : 1.0f - (-2.0f * k + 2.0f) * (-2.0f * k + 2.0f) * 0.5f; }


}  // namespace

void DiamondBehaviour::Start() {
    AbstractBehaviour::Start();
    _startPos = transform().position();
    _endPos = _startPos + Vec3(0, 10, 0);
    _isFloating = false;
    _isRestarted = true;
}

void DiamondBehaviour::Update() {
    if (!_gc) return;
    if (_gc->Phase() == phase::CLEAR) _UpdateClear();
    if (_gc->Phase() == phase::ENTRY) _UpdateEntry();
}

void DiamondBehaviour::OnTriggerEnter2D(Collider2D&) {
    if (!_gc) return;
    _gc->NextPhase(phase::CLEAR);
    _isFloating = true;
    _isRestarted = false;
    _startTime = static_cast<float>(Time::Now());
    StartRoutine(Proc::DELAY_METHID(0.6f, [this] { _OnClear(); }));
}

void DiamondBehaviour::_UpdateClear() {
    if (!_isFloating) return;
    const float k = std::min((static_cast<float>(Time::Now()) - _startTime) / 1.2f, 1.0f);
    const float e = std::clamp(QuadEaseInOut(k), 0.0f, 1.0f);
    transform().position(_startPos + (_endPos - _startPos) * e);
    // The min above yields exactly 1.0f at the end, so the equality test holds.
    if (k == 1.0f) _isFloating = false;
}

void DiamondBehaviour::_UpdateEntry() {
    if (!_isRestarted) _Restart();
}

void DiamondBehaviour::_OnClear() {
    for (const Burst* e : {&effect01, &effect02}) {
        (*e)->SetActive(true);
        e->Get<AbstractEffectBehaviour>().Show();
    }
    particle01->Play();
    SoundManager::Instance().PlaySe(SeList::ID_015, 0.0f);
    SoundManager::Instance().PlaySe(SeList::ID_016, 1.0f);
    // Without an ad the delay ends about 0.6 + 4.4 = 5.0 s after the contact; with one, the ad is
    // requested at about 0.6 + 4.0 = 4.6 s and its callback starts the return.
    if (!AdManager::Instance().CheckInterstitialAd()) {
        _gc->ToEntryPhase(4.4f, true);
        return;
    }
    StartRoutine(Proc::DELAY_METHID(4.0f, [this] {
        AdManager::Instance().ShowInterstitialAd([this] { _gc->ToEntryPhase(0.5f, true); });
    }));
}

void DiamondBehaviour::_Restart() {
    for (const Burst* e : {&effect01, &effect02}) e->Get<AbstractEffectBehaviour>().Hide();
    particle01->Stop();
    transform().position(_startPos);
    _isFloating = false;
    _isRestarted = true;
}
