/*
 * Sets the sprite's alpha to zero on Awake, if there is one.
 */
#include "game/play/TriggerTileBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"

void TriggerTileBehaviour::Awake() {
    if (auto* sprite = gameObject().GetComponent<SpriteRenderer>()) sprite->color = sprite->color.WithAlpha(0.0f);
}
