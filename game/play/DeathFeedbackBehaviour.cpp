/*
 * Turns the character's change from living to dead into a flash, a shake and sparks. Update
 * compares the dead mark with the last frame's, fires once on the change and stops the sparks on
 * revival. A running flash is then aged by the frame time until its opacity reaches zero.
 */
#include "game/play/DeathFeedbackBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/Define.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/SaveManager.h"
#include "game/view/CameraShakeBehaviour.h"

// Halfway, at 0.075 s, the result is 0.3; the exact 0 from 0.15 s on is what ends the flash in
// Update.
float DeathFeedbackBehaviour::FlashAlphaAt(float elapsed) {
    if (elapsed < 0.0f || elapsed >= _FLASH_SECONDS) return 0.0f;
    return _FLASH_ALPHA * (1.0f - elapsed / _FLASH_SECONDS);
}

void DeathFeedbackBehaviour::Start() {
    // A character already dead at the start sets off nothing.
    _wasDead = player->IsDead();
    flash->enabled = false;
}

void DeathFeedbackBehaviour::Update() {
    const bool dead = player->IsDead();
    if (dead && !_wasDead) _OnDeath();
    if (!dead && _wasDead) sparks->Stop();
    _wasDead = dead;
    if (!_flashing) return;
    _flashTime += Time::Delta();
    const float alpha = FlashAlphaAt(_flashTime);
    flash->color = flash->color.WithAlpha(alpha);
    if (alpha <= 0.0f) {
        _flashing = false;
        flash->enabled = false;
    }
}

void DeathFeedbackBehaviour::_OnDeath() {
    ++_deaths;
    if (!SaveManager::Instance().IsMotionReduced()) {
        _flashing = true;
        _flashTime = 0.0f;
        flash->enabled = true;
        flash->color = flash->color.WithAlpha(FlashAlphaAt(0.0f));
    }
    shake->Shake();
    const Vec3 at = player->transform().position();
    sparks->transform().position({at.x, at.y + 0.2f, Define::Z_ORDER_MAIN_EFFECTS});
    sparks->Stop();
    sparks->Clear();
    sparks->Play();
}
