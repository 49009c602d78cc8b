/*
 * Answers questions about screen positions and windows by searching the active scene on each call,
 * keeping no state of its own. The path form of CentreOf finds the object and hands it to the
 * reference form, which does the arithmetic. Window queries translate a name through
 * game_windows::kAll first. A missing scene is treated like a missing object.
 */
#include "app/ScenePoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Define.h"
#include "game/ui/GameWindows.h"

namespace {

Scene* Active() { return SceneManager::Instance().ActiveScene(); }

}  // namespace

std::optional<Vec2> ScenePoints::CentreOf(const std::string& path) {
    Scene* scene = Active();
    GameObject* o = scene ? scene->Find(path) : nullptr;
    return o ? CentreOf(*o) : std::nullopt;
}

std::optional<Vec2> ScenePoints::CentreOf(const GameObject& object) {
    const GameObject* o = &object;
    if (!o->activeInHierarchy()) return std::nullopt;
    const auto* rect = o->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const RectF r = rect->ScreenRect();
    // A rectangle at 100, 40 sized 60 by 20 gives 130, 50.
    return Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

std::optional<Vec2> ScenePoints::Player() {
    Scene* scene = Active();
    GameObject* player = scene ? scene->FindWithTag(Define::TAG_PLAYER) : nullptr;
    GameObject* cameraObject = scene ? scene->Find("MainCamera") : nullptr;
    const Camera* camera = cameraObject ? cameraObject->GetComponent<Camera>() : nullptr;
    if (!player || !player->activeInHierarchy() || !camera) return std::nullopt;
    // The 0.7 is added in world units before projecting, so the lift on screen follows the
    // camera's scale.
    return camera->WorldToScreenPoint(player->transform().position() + Vec3(0, 0.7f, 0));
}

const char* ScenePoints::WindowObjectName(const std::string& name) {
    for (const GameWindow& w : game_windows::kAll) {
        if (name == w.trace) return w.object;
    }
    return nullptr;
}

std::string ScenePoints::WindowNames() {
    std::string names;
    for (const GameWindow& w : game_windows::kAll) names += (names.empty() ? "" : ", ") + std::string(w.trace);
    return names;
}

std::optional<bool> ScenePoints::IsWindowOpen(const std::string& name) {
    const char* object = WindowObjectName(name);
    if (!object) return std::nullopt;
    Scene* scene = Active();
    GameObject* window = scene ? scene->Find(object) : nullptr;
    // A known window whose object is absent from the scene counts as closed; only an unknown name
    // yields nothing.
    return window && window->activeInHierarchy();
}
