/*
 * Update notes where a press began, leaves the rest of the frame alone while the finger is over
 * the UI, and otherwise hands the pointer to the handler of the current phase. The handlers turn
 * it into bits through InputManager::SetKeyEvent, which readers see only after the next latch.
 * _tapDownPos ties the frames of a drag together: it is written on a press and compared with the
 * pointer for as long as it is held.
 */
#include "game/play/InputBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/flow/Define.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/play/InputManager.h"
#include "game/services/SoundManager.h"
#include "game/view/SeList.h"

void InputBehaviour::Start() {
    _isScreenDown = false;
    _tapDownPos = {};
}

void InputBehaviour::Update() {
    // A press that lands on the UI still marks where the finger went down, so that once the UI
    // under it has gone (a tile of the wipe, say) the held finger steers from its own press
    // point, not from the last one.
    if (Input::GetPointerDown()) _tapDownPos = {Input::PointerPosition().x, Input::PointerPosition().y, 0.0f};
    if (Input::IsPointerOverUi(Input::FirstTouchFingerId())) return;
    // The lookup is tried again each frame until it succeeds; before that no key is made.
    if (!_gc) _gc = FindGameController(gameObject());
    if (!_gc) return;
    switch (_gc->Phase()) {
        case phase::PLAY: _UpdatePlay(); break;
        case phase::STAGE_SELECT: _UpdateStageSelect(); break;
        default: break;
    }
}

void InputBehaviour::_UpdateStageSelect() {
    if (Input::GetPointerDown()) _isScreenDown = true;
    if (!Input::GetPointerUp()) return;
    // The flag comes from a press seen in this phase and off the UI; a release without it makes no
    // key.
    if (_isScreenDown) {
        const RectF safe = Screen::SafeRect();  // its middle is the game area's
        // With a safe area starting at x 20 and 400 wide the middle is 220, so a release at 100
        // gives -120 and KEY_LEFT.
        const float d = Input::PointerPosition().x - (safe.x + 0.5f * safe.w);
        if (d < 0.0f) {
            InputManager::Instance().SetKeyEvent(InputManager::KEY_LEFT);
        } else if (d > 0.0f) {
            InputManager::Instance().SetKeyEvent(InputManager::KEY_RIGHT);
        }
        SoundManager::Instance().PlaySe(SeList::ID_031, 0.0f);
    }
    _isScreenDown = false;
}

void InputBehaviour::_UpdatePlay() {
    bool hitPlayer = false;
    const Vec2 pointer = Input::PointerPosition();
    if (Input::GetPointerDown()) {
        Scene* scene = gameObject().scene();
        auto* physics = scene ? scene->FindSystem<PhysicsWorld2D>() : nullptr;
        if (physics) {
            const Ray ray = mainCamera->ScreenPointToRay(pointer);
            // The ray's origin serves as the world point to test; its direction is not used.
            const Collider2D* hit = physics->OverlapPoint(ray.origin.xy());
            hitPlayer = hit && hit->gameObject().tag() == Define::TAG_PLAYER;
        }
        // The drawn square is tried when the collider test misses or there is no physics system.
        if (!hitPlayer && scene) {
            if (const GameObject* player = scene->FindWithTag(Define::TAG_PLAYER)) {
                const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
                hitPlayer = IsOnJumpTarget(*mainCamera, player->transform().drawnPosition(), pointer, screen);
            }
        }
        _tapDownPos = {pointer.x, pointer.y, 0.0f};
    }
    // There is no dead zone, so one pixel of offset already steers. On the frame of the press the
    // two points are equal and dx is 0; a press at 200 dragged to 190 gives -10 and KEY_LEFT.
    const float dx = Input::GetPointer() ? pointer.x - _tapDownPos.x : 0.0f;
    InputManager& input = InputManager::Instance();
    // hitPlayer can be true only on the frame of the press, so holding the finger on the character
    // does not repeat the jump. A jump also keeps that frame from steering.
    if (hitPlayer) {
        input.SetKeyEvent(InputManager::KEY_JUMP);
    } else if (dx < 0.0f) {
        input.SetKeyEvent(InputManager::KEY_LEFT);
    } else if (dx > 0.0f) {
        input.SetKeyEvent(InputManager::KEY_RIGHT);
    }
}

float InputBehaviour::JumpTargetPixels(Vec2 screen) {
    // At a canvas scale of 2 the side is 96 px; at 0.5 the product is 24 and the maximum keeps it
    // at 48.
    return std::max(_JUMP_TARGET_SIZE, _JUMP_TARGET_SIZE * Canvas::ScaleFor(screen));
}

bool InputBehaviour::IsOnJumpTarget(const Camera& camera, Vec3 drawnFeet, Vec2 screenPx, Vec2 screen) {
    const Vec2 centre = camera.WorldToScreenPoint({drawnFeet.x, drawnFeet.y + _DRAWN_CENTRE_Y, drawnFeet.z}, screen);
    const float half = 0.5f * JumpTargetPixels(screen);
    return std::fabs(screenPx.x - centre.x) <= half && std::fabs(screenPx.y - centre.y) <= half;
}
