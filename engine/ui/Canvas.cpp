#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiInput.h"

namespace {

bool Contains(const RectF& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

// Collects the graphics under a canvas in drawing order. When drawing, buttons also give
// their target graphics the look of their state on the way.
struct GraphicCollector {
    Vec2 screen;
    bool applyLooks;
    std::vector<Canvas::PlacedGraphic> out;

    void Root(const GameObject& canvasObject) { Visit(canvasObject, Canvas::RootPlacement(screen), true); }

    void Visit(const GameObject& object, const CanvasPlacement& parent, bool isRoot) {
        if (!object.activeInHierarchy() || object.isDestroyed()) return;
        if (!isRoot && object.GetComponent<Canvas>()) return;  // a nested canvas draws itself
        const auto* rt = isRoot ? nullptr : object.GetComponent<RectTransform>();
        const CanvasPlacement placement = rt ? rt->PlaceIn(parent) : parent;
        if (Button* button = applyLooks ? object.GetComponent<Button>() : nullptr) button->ApplyLook();
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic && graphic->enabled) out.push_back({graphic, placement});
        }
        for (const auto& child : object.children()) Visit(*child, placement, false);
    }
};

}  // namespace

float Canvas::ScaleFor(Vec2 screen) {
    return std::min(screen.x / kReferenceSize.x, screen.y / kReferenceSize.y);
}

Vec2 Canvas::CurrentScreen() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

float Canvas::PixelsPerUnit() { return ScaleFor(CurrentScreen()); }

Vec2 Canvas::SizeFor(Vec2 screen) {
    const float s = ScaleFor(screen);
    return s > 0 ? Vec2{screen.x / s, screen.y / s} : kReferenceSize;
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint, Vec2 screen) { return canvasPoint * ScaleFor(screen); }

Vec2 Canvas::ScreenToCanvas(Vec2 screenPx, Vec2 screen) {
    const float s = ScaleFor(screen);
    return s > 0 ? Vec2{screenPx.x / s, screenPx.y / s} : Vec2{};
}

RectF Canvas::CanvasToScreen(const RectF& r, Vec2 screen) {
    const float s = ScaleFor(screen);
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

CanvasPlacement Canvas::RootPlacement(Vec2 screen) {
    const Vec2 size = SizeFor(screen);
    CanvasPlacement root;
    root.pivot = size * 0.5f;
    root.rect = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    return root;
}

Canvas::~Canvas() { Unregister(); }

void Canvas::AttachedToScene() {
    Scene* scene = gameObject().scene();
    scene->System<RenderWorld>().AddOverlay(*this);
    scene->System<UiInput>().Add(*this);
    registeredIn_ = scene;
}

void Canvas::DetachFromScene() { Unregister(); }

void Canvas::Unregister() {
    if (!registeredIn_) return;
    if (auto* world = registeredIn_->FindSystem<RenderWorld>()) world->RemoveOverlay(*this);
    if (auto* input = registeredIn_->FindSystem<UiInput>()) input->Remove(*this);
    registeredIn_ = nullptr;
}

std::vector<Canvas::PlacedGraphic> Canvas::Collect(Vec2 screen) const {
    GraphicCollector collector{screen, false, {}};
    collector.Root(gameObject());
    return std::move(collector.out);
}

Graphic* Canvas::Raycast(Vec2 screenPx) const {
    const Vec2 screen = CurrentScreen();
    const std::vector<PlacedGraphic> drawn = Collect(screen);
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        if (Contains(CanvasToScreen(it->placement.CanvasRect(), screen), screenPx)) return it->graphic;
    }
    return nullptr;
}

void Canvas::DrawOverlay(RenderDevice& device) {
    const Vec2 screen{static_cast<float>(device.Width()), static_cast<float>(device.Height())};
    const float s = ScaleFor(screen);
    GraphicCollector collector{screen, true, {}};
    collector.Root(gameObject());
    for (const PlacedGraphic& placed : collector.out) {
        const RectF rect = CanvasToScreen(placed.placement.CanvasRect(), screen);
        placed.graphic->Draw(device, rect, s * std::fabs(placed.placement.scale.y));
    }
}
