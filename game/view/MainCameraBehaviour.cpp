/*
 * Holds the camera's place as a current x and y plus a target x, and writes it to the transform
 * once per update. Restart sets all three from the depth's start point, while a new target alone
 * lets x glide there over later updates. Resize stands apart: it changes only the camera
 * component's half-height and viewport.
 */
#include "game/view/MainCameraBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/flow/Define.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"

Camera* MainCameraBehaviour::_Camera() const { return gameObject().GetComponent<Camera>(); }

void MainCameraBehaviour::Start() {
    AbstractBehaviour::Start();
    Restart();
}

Vec2 MainCameraBehaviour::_DrawnPlayerPos() const {
    return player->transform().drawnPosition().xy();
}

void MainCameraBehaviour::Restart() {
    if (!_gc || _gc->Phase() == phase::CLEAR) return;
    const Vec2 p = _gc->GetCurrentStartPos();
    _currentPosX = p.x;
    // Target and current are made equal, so a sideways glide still under way ends here.
    _targetPosX = p.x;
    _currentPosY = p.y + OFFSET_POS_Y;
}

void MainCameraBehaviour::Update() {
    if (!_gc) return;
    if (_currentPosX != _targetPosX) {
        // Covers ten times the frame time of what is left: at 0.02 s a fifth, so from 0 towards 5
        // x becomes 1.
        const float x = _currentPosX + (_targetPosX - _currentPosX) * Time::Delta() * 10.0f;
        // The eased steps shrink with the distance, so the last 0.01 is snapped to make the test
        // above fail.
        _currentPosX = std::fabs(_targetPosX - x) < 0.01f ? _targetPosX : x;
    }
    const float y = _DrawnPlayerPos().y + OFFSET_POS_Y;
    // Down is smaller y, so the minimum ignores a character moving up.
    _currentPosY = _gc->Phase() == phase::CONTINUE ? y : std::min(_currentPosY, y);
    transform().position({_currentPosX, _currentPosY, Define::Z_ORDER_MAIN_CAMERA});
}

void MainCameraBehaviour::Resize() {
    Camera* camera = _Camera();
    if (!camera) return;
    // The game area is fitted into the safe rectangle (the screen less the notch and the
    // home bar); the viewport is that rectangle's part, as fractions of the whole screen.
    const float screenW = static_cast<float>(Screen::Width());
    const float screenH = static_cast<float>(Screen::Height());
    const RectF safe = Screen::SafeRect();
    const float sw = safe.w;
    const float sh = safe.h;
    const float a = (sh / sw) * Define::GAME_AREA_FIX_X;
    const float h = a > Define::GAME_AREA_MAX_Y ? Define::GAME_AREA_MAX_Y : (a < Define::GAME_AREA_MIN_Y ? Define::GAME_AREA_MIN_Y : a);
    camera->orthographicSize = h;
    const float r = h / Define::GAME_AREA_FIX_X;
    const float s = sh / sw;
    RectF inSafe{0.0f, 0.0f, 1.0f, 1.0f};
    // Both are height over width, r of the game area and s of the safe rectangle. With r = 2 and s
    // = 1.6 the width share is 0.8, leaving 0.1 free on either side.
    if (r > s) {
        const float w = s / r;
        inSafe = {(1.0f - w) * 0.5f, 0.0f, w, 1.0f};
    } else {
        const float v = r / s;
        inSafe = {0.0f, (1.0f - v) * 0.5f, 1.0f, v};
    }
    camera->rect = {(safe.x + inSafe.x * sw) / screenW, (safe.y + inSafe.y * sh) / screenH, inSafe.w * sw / screenW,
                    inSafe.h * sh / screenH};
}
