#include "game/view/BackgroundCameraBehaviour.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/flow/GameState.h"

void BackgroundCameraBehaviour::Resize() {
    Camera* camera = gameObject().GetComponent<Camera>();
    if (!camera || !_gc) return;
    const Vec2 g = _gc->GameSize();
    // The whole screen's height, not only the safe rectangle's: the background fills the
    // screen, under the notch and the home bar too.
    const float screenH = static_cast<float>(Screen::Height());
    if (g.x <= 0.0f) return;
    camera->orthographicSize = std::max(g.y, screenH) / g.x * FIX_X_SIZE;
}
