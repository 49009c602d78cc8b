/*
 * Moves the knob and fades the stick, scaling from opacities recorded once.
 */
#include "game/play/ControllerUiBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void ControllerUiBehaviour::SetTopSpPos(float px) {
    topSp->anchoredPosition({px * 80.0f, topSp->anchoredPosition().y});
}

// The first call records the opacities before changing them, so later calls scale from the
// originals: 0.5 rests at 0.15 and returns to 0.5. Graphics added afterwards are not included.
void ControllerUiBehaviour::SetHeld(bool held) {
    if (!_collected) {
        _CollectGraphics(gameObject());
        _collected = true;
    }
    _held = held;
    for (auto& [graphic, alpha] : _graphics) graphic->color.a = held ? alpha : alpha * _REST_ALPHA;
}

void ControllerUiBehaviour::_CollectGraphics(GameObject& o) {
    for (const auto& component : o.components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get())) _graphics.emplace_back(graphic, graphic->color.a);
    }
    for (const auto& child : o.children()) _CollectGraphics(*child);
}
