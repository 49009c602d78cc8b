/*
 * Derives the sprite's alpha from the game clock and stores no phase, so objects with equal
 * settings pulse together. Colour passes through two virtual methods, which lets a subclass pulse
 * something else.
 */
#include "game/view/BlinkBehaviour.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"

float BlinkBehaviour::_BlinkAlpha() const {
    // The defaults swing between 0 and 1, one cycle taking about 0.63 s.
    return blink_base + std::sin(static_cast<float>(Time::Now()) * blink_speed) * blink_range;
}

void BlinkBehaviour::Update() { _SetColor(_GetColor().WithAlpha(_BlinkAlpha())); }

void BlinkBehaviour::StopBlink() { _SetColor(_GetColor().WithAlpha(1.0f)); }

Color BlinkBehaviour::_GetColor() const {
    const auto* sprite = gameObject().GetComponent<SpriteRenderer>();
    return sprite ? sprite->color : Color();
}

void BlinkBehaviour::_SetColor(Color color) {
    if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->color = color;
}
