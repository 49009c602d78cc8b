/*
 * Scales the wired part up along a sine curve while its opacity falls in a straight line, then
 * destroys the whole object. FrameRect has to run before Start, since Start keeps the end size it
 * worked out only if _framed is already set.
 */
#include "game/play/EffectTapBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/services/SaveManager.h"

void EffectTapBehaviour::FrameRect(Vec2 canvasSize) {
    if (canvasSize.x <= 0.0f || canvasSize.y <= 0.0f) return;
    const Vec2 size{canvasSize.x + 2.0f * _FRAME_MARGIN, canvasSize.y + 2.0f * _FRAME_MARGIN};
    e04.Get<RectTransform>().sizeDelta(size);
    // The ring as a 9-slice: its round corners and straight edges around the rectangle.
    e04.Get<UiImage>().slice = UiSlice::Uniform(3, 3.0f);
    _framed = true;
    // A 100-unit wide button gives a ring of 112 and an end scale of 124 / 112, about 1.107, so
    // each side moves out by another 6 units.
    _endSize = {(size.x + 2.0f * _FRAME_MARGIN) / size.x, (size.y + 2.0f * _FRAME_MARGIN) / size.y, 1.0f};
}

void EffectTapBehaviour::Start() {
    _t = 0.0f;
    _startSize = {1, 1, 1};
    if (!_framed) _endSize = {2, 2, 1};
    // Has to follow the line above, which would otherwise bring the growth back for an unframed
    // ripple.
    if (SaveManager::Instance().IsMotionReduced()) _endSize = _startSize;  // it only fades
    _startAlpha = e04.Get<UiImage>().color.a;
}

void EffectTapBehaviour::Update() {
    _t += Time::Delta();
    const float p = std::min(_t / _lifeTime, 1.0f);
    const float k = std::clamp(std::sin(p * 3.14159265f * 0.5f), 0.0f, 1.0f);
    e04->transform().localScale(_startSize + (_endSize - _startSize) * k);
    e04.Get<UiImage>().color.a = _startAlpha * (1.0f - p);
    if (_t > _lifeTime) gameObject().scene()->Destroy(gameObject());
}
