#pragma once
// What a death looks like, on top of the game's own timing: the moment the character is
// marked dead, a red flash over the whole view (0.15 s, fading), a short shake of the main
// camera and a burst of sparks where it met the needles; with reduced motion (the player's
// setting) only the sparks. It only watches the character.

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class CameraShakeBehaviour;
class ParticleSystem;
class PlayerBehaviour;
class SpriteRenderer;

class DeathFeedbackBehaviour : public Behaviour {
public:
    static constexpr float _FLASH_SECONDS = 0.15f;
    static constexpr float _FLASH_ALPHA = 0.6f;  // opacity at the start, fading to 0

    Wire<PlayerBehaviour> player{this, "player"};
    Wire<SpriteRenderer> flash{this, "flash"};     // a plain rectangle over the view (child of the camera)
    Wire<ParticleSystem> sparks{this, "sparks"};   // on an object of its own, moved to the death
    Wire<CameraShakeBehaviour> shake{this, "shake"};

    void Start() override;
    void Update() override;

    // The flash's opacity `elapsed` seconds after the death.
    static float FlashAlphaAt(float elapsed);
    int Deaths() const { return _deaths; }

private:
    void _OnDeath();

    bool _wasDead = false;
    bool _flashing = false;
    float _flashTime = 0.0f;
    int _deaths = 0;
};
