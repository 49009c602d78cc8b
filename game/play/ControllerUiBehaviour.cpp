#include "game/play/ControllerUiBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

void ControllerUiBehaviour::SetTopSpPos(float px) {
    auto* rect = topSp ? topSp->GetComponent<RectTransform>() : nullptr;
    if (rect) rect->anchoredPosition({px * 80.0f, rect->anchoredPosition().y});
}
