/*
 * Places a tree of UI graphics on the screen, draws them and finds the one under a point. Canvas
 * units are scaled so that the reference size fits the screen's safe area, and the conversions
 * here all build on that scale and the area's origin. Drawing and hit testing share one collector
 * that walks the object tree, so they agree on placement, order and clipping; drawing goes through
 * the list forwards and hit testing backwards. The canvas registers with the scene's render world
 * and input system, and leaves both on detaching or destruction.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiInput.h"

namespace {

// The far edges are excluded, so a point on the border shared by two adjacent rectangles hits only
// one of them.
bool Contains(const RectF& r, Vec2 p) { return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h; }

bool Contains(const RectI& r, Vec2 p) {
    return p.x >= static_cast<float>(r.x) && p.x < static_cast<float>(r.x + r.w) && p.y >= static_cast<float>(r.y) &&
           p.y < static_cast<float>(r.y + r.h);
}

// The overlap of two rectangles (zero width or height when they do not overlap).
RectF Intersect(const RectF& a, const RectF& b) {
    const float x0 = std::max(a.x, b.x);
    const float y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w);
    const float y1 = std::min(a.y + a.h, b.y + b.h);
    // Spans 0 to 100 and 80 to 150 give x 80, width 20; for 0 to 10 and 20 to 30 the difference is
    // -10, which is held at 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The clip that masks above a graphic put on it.
struct Clip {
    bool on = false;
    RectF rect;  // canvas units
};

bool SameRect(const RectI& a, const RectI& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Collects the graphics under a canvas in drawing order. When drawing, buttons also give
// their target graphics the look of their state on the way.
struct GraphicCollector {
    Vec2 screen;
    bool applyLooks;
    std::vector<Canvas::PlacedGraphic> out;

    void Root(const GameObject& canvasObject) { Visit(canvasObject, Canvas::RootPlacement(screen), {}, true); }

    // The clip is passed by value, so a mask narrows it for its own object and descendants but not
    // for siblings. Parents are listed before children, which puts children on top.
    void Visit(const GameObject& object, const CanvasPlacement& parent, Clip clip, bool isRoot) {
        if (!object.activeInHierarchy() || object.isDestroyed()) return;
        if (!isRoot && object.GetComponent<Canvas>()) return;  // a nested canvas draws itself
        const auto* rt = isRoot ? nullptr : object.GetComponent<RectTransform>();
        // An object without a RectTransform passes its parent's placement on unchanged; the root's
        // own transform is ignored.
        const CanvasPlacement placement = rt ? rt->PlaceIn(parent, screen) : parent;
        if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled) {
            const RectF own = placement.CanvasRect();
            clip.rect = clip.on ? Intersect(clip.rect, own) : own;
            clip.on = true;
        }
        // Looks are applied while collecting, before the first Draw, so a target graphic placed
        // anywhere in the tree is drawn with its current look.
        if (Button* button = applyLooks ? object.GetComponent<Button>() : nullptr) button->ApplyLook();
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic && graphic->enabled) out.push_back({graphic, placement, clip.on, clip.rect});
        }
        for (const auto& child : object.children()) Visit(*child, placement, clip, false);
    }
};

}  // namespace

float Canvas::ScaleFor(Vec2 screen) {
    const RectF safe = Screen::SafeRect(screen);
    // The smaller ratio makes the whole reference size fit; the other axis then has at least the
    // reference number of units.
    return std::min(safe.w / kReferenceSize.x, safe.h / kReferenceSize.y);
}

Vec2 Canvas::CurrentScreen() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

float Canvas::PixelsPerUnit() { return ScaleFor(CurrentScreen()); }

Vec2 Canvas::SizeFor(Vec2 screen) {
    const float s = ScaleFor(screen);
    const RectF safe = Screen::SafeRect(screen);
    // A screen without area gives scale 0; the reference size stands in to avoid dividing by it.
    return s > 0 ? Vec2{safe.w / s, safe.h / s} : kReferenceSize;
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint, Vec2 screen) {
    const RectF safe = Screen::SafeRect(screen);
    return Vec2{safe.x, safe.y} + canvasPoint * ScaleFor(screen);
}

Vec2 Canvas::ScreenToCanvas(Vec2 screenPx, Vec2 screen) {
    const float s = ScaleFor(screen);
    const RectF safe = Screen::SafeRect(screen);
    return s > 0 ? Vec2{(screenPx.x - safe.x) / s, (screenPx.y - safe.y) / s} : Vec2{};
}

RectF Canvas::CanvasToScreen(const RectF& r, Vec2 screen) {
    const float s = ScaleFor(screen);
    const RectF safe = Screen::SafeRect(screen);
    return {safe.x + r.x * s, safe.y + r.y * s, r.w * s, r.h * s};
}

// Edges are rounded rather than the size, so adjacent clips meet without a gap: x 10.4 with width
// 5.2 covers pixels 10 to 16, and a neighbour starting at 15.6 begins at 16.
RectI Canvas::ClipToScreen(const RectF& canvasRect, Vec2 screen) {
    const RectF r = CanvasToScreen(canvasRect, screen);
    const int x0 = static_cast<int>(std::lround(r.x));
    const int y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w));
    const int y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

CanvasPlacement Canvas::RootPlacement(Vec2 screen) {
    const Vec2 size = SizeFor(screen);
    CanvasPlacement root;
    root.pivot = size * 0.5f;
    // The rectangle is relative to the pivot in the middle: a 200 x 100 canvas has pivot (100, 50)
    // and a rectangle starting at (-100, -50).
    root.rect = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    return root;
}

// Covers the full screen, including what lies outside the safe area. With scale 2, a 1000 pixel
// wide screen and a safe area starting at 100, the pivot is (500 - 100) / 2 = 200 and the left
// edge 200 - 250 = -50 units, which is pixel 0.
CanvasPlacement Canvas::ScreenPlacement(Vec2 screen) {
    const float s = ScaleFor(screen);
    if (s <= 0) return RootPlacement(screen);
    const Vec2 size{screen.x / s, screen.y / s};
    CanvasPlacement whole;
    whole.pivot = ScreenToCanvas(screen * 0.5f, screen);
    whole.rect = {-0.5f * size.x, -0.5f * size.y, size.x, size.y};
    return whole;
}

Canvas::~Canvas() { Unregister(); }

void Canvas::AttachedToScene() {
    Scene* scene = gameObject().scene();
    scene->System<RenderWorld>().AddOverlay(*this);
    scene->System<UiInput>().Add(*this);
    // Remembering the scene lets Unregister() leave the same systems it joined, and doubles as the
    // flag that there is something to leave.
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
    // Looks are not applied here, so a hit test does not change any graphic.
    GraphicCollector collector{screen, false, {}};
    collector.Root(gameObject());
    // A member is not moved implicitly on return, so without std::move the list would be copied.
    return std::move(collector.out);
}

Graphic* Canvas::Raycast(Vec2 screenPx) const {
    const Vec2 screen = CurrentScreen();
    const std::vector<PlacedGraphic> drawn = Collect(screen);
    // Last drawn is topmost, so the search runs from the back and the first hit wins.
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        // Uses the same rounded pixel clip as drawing, so a masked-off part cannot be hit.
        if (it->clipped && !Contains(ClipToScreen(it->clip, screen), screenPx)) continue;
        if (Contains(CanvasToScreen(it->placement.CanvasRect(), screen), screenPx)) return it->graphic;
    }
    return nullptr;
}

void Canvas::DrawOverlay(RenderDevice& device) {
    const Vec2 screen{static_cast<float>(device.Width()), static_cast<float>(device.Height())};
    const float s = ScaleFor(screen);
    GraphicCollector collector{screen, true, {}};
    collector.Root(gameObject());
    // The device's clip is changed only where it differs from the previous graphic's, and
    // left open for what is drawn after the canvas.
    RectI current;
    bool clipping = false;
    for (const PlacedGraphic& placed : collector.out) {
        if (placed.clipped) {
            const RectI clip = ClipToScreen(placed.clip, screen);
            // Skipping leaves the device's clip and both tracking variables as they were, so they
            // still match for the next graphic.
            if (clip.w <= 0 || clip.h <= 0) continue;  // cut away entirely
            if (!clipping || !SameRect(clip, current)) device.SetClip(&clip);
            current = clip;
            clipping = true;
        } else if (clipping) {
            device.SetClip(nullptr);
            clipping = false;
        }
        const RectF rect = CanvasToScreen(placed.placement.CanvasRect(), screen);
        // The absolute value keeps the unit scale positive for a graphic mirrored by a negative
        // scale.
        placed.graphic->Draw(device, rect, s * std::fabs(placed.placement.scale.y));
    }
    if (clipping) device.SetClip(nullptr);
}
