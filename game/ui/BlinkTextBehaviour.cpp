/*
 * Applies the pulse to the Text on the same object; without one, reads give a default colour and
 * writes do nothing.
 */
#include "game/ui/BlinkTextBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

// Restores full opacity, whatever point the pulse had reached.
void BlinkTextBehaviour::StopBlink() { _SetColor(_GetColor().WithAlpha(1.0f)); }

Color BlinkTextBehaviour::_GetColor() const {
    const auto* text = gameObject().GetComponent<Text>();
    return text ? text->color : Color();
}

void BlinkTextBehaviour::_SetColor(Color color) {
    if (auto* text = gameObject().GetComponent<Text>()) text->color = color;
}
