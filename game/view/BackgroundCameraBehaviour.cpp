#include "game/view/BackgroundCameraBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"

void BackgroundCameraBehaviour::Resize() {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera || !_gc) return;
    const Vec2 g = _gc->GameSize();
    const Vec2 s = _gc->ScreenSize();
    if (g.x <= 0.0f) return;
    camera->orthographicSize = std::max(g.y, s.y) / g.x * FIX_X_SIZE;
}
