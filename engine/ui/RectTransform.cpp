/*
 * Resolves anchored rectangles to canvas and screen positions. Nothing is cached: a query climbs
 * through ParentPlacement to the nearest ancestor rectangle or the canvas, then PlaceIn applies
 * each level's anchors, offset and scale on the way back down. Setters change only def_, so the
 * next query sees them, for the children too. Screen-space reads and writes convert through Canvas
 * for the current screen.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Tweener.h"

namespace {

// A zero scale has no inverse; giving 0 keeps infinities and NaN out of the layout.
float SafeDivide(float value, float by) { return by != 0.0f ? value / by : 0.0f; }

}  // namespace

RectTransformDef RectTransformDef::At(Vec2 anchor, Vec2 position, Vec2 size) {
    RectTransformDef def;
    def.anchorMin = anchor;
    def.anchorMax = anchor;
    def.pivot = anchor;
    def.anchoredPosition = position;
    def.sizeDelta = size;
    return def;
}

// sizeDelta must be cleared because its default of 100 x 100 would make the rectangle that much
// larger than its parent.
RectTransformDef RectTransformDef::Stretch() {
    RectTransformDef def;
    def.anchorMin = {0, 0};
    def.anchorMax = {1, 1};
    def.sizeDelta = {0, 0};
    return def;
}

RectTransformDef RectTransformDef::WholeScreen() {
    RectTransformDef def = Stretch();
    def.wholeScreen = true;
    return def;
}

Vec2 CanvasPlacement::ToLocal(Vec2 canvasPoint) const {
    return {SafeDivide(canvasPoint.x - pivot.x, scale.x), SafeDivide(canvasPoint.y - pivot.y, scale.y)};
}

// A negative scale swaps the corners, hence the minimum and absolute value: with pivot.x 0,
// scale.x -1 and rect x 0, w 100, the corners fall at 0 and -100, giving x -100, w 100.
RectF CanvasPlacement::CanvasRect() const {
    const Vec2 a = ToCanvas({rect.x, rect.y});
    const Vec2 b = ToCanvas({rect.x + rect.w, rect.y + rect.h});
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

RectTransform::RectTransform(const RectTransformDef& def) : def_(def) {}

RectTransform::~RectTransform() { StopTweens(); }

// Runs on detaching and again from the destructor, so a missing scene or Tweener is accepted.
void RectTransform::StopTweens() {
    // Tweens that move this rectangle never touch it again.
    if (Scene* scene = gameObject().scene()) {
        if (auto* tweener = scene->FindSystem<Tweener>()) tweener->Forget(*this);
    }
}

Vec2 RectTransform::LocalScale() const {
    const Vec3 s = gameObject().transform().localScale();
    return {s.x, s.y};
}

RectF RectTransform::AnchorBox(const RectF& parentRect) const {
    return {parentRect.x + def_.anchorMin.x * parentRect.w, parentRect.y + def_.anchorMin.y * parentRect.h,
            (def_.anchorMax.x - def_.anchorMin.x) * parentRect.w, (def_.anchorMax.y - def_.anchorMin.y) * parentRect.h};
}

Vec2 RectTransform::PivotReference(const RectF& box) const {
    return {box.x + box.w * def_.pivot.x, box.y + box.h * def_.pivot.y};
}

CanvasPlacement RectTransform::PlaceIn(const CanvasPlacement& parent, Vec2 screen) const {
    if (def_.wholeScreen) return Canvas::ScreenPlacement(screen);
    const RectF box = AnchorBox(parent.rect);
    const Vec2 size = Vec2{box.w, box.h} + def_.sizeDelta;
    const Vec2 local = LocalScale();
    CanvasPlacement placed;
    // The offset is added before ToCanvas, so the parent's scale stretches it: under a scale of 2,
    // an offset of 10 moves the pivot 20 canvas units.
    placed.pivot = parent.ToCanvas(PivotReference(box) + def_.anchoredPosition);
    placed.scale = {parent.scale.x * local.x, parent.scale.y * local.y};
    // Size stays unscaled here, since scale is applied later by ToCanvas. A pivot of 0.5 and a
    // width of 100 give x = -50.
    placed.rect = {-def_.pivot.x * size.x, -def_.pivot.y * size.y, size.x, size.y};
    return placed;
}

// Ancestors without a RectTransform are skipped, and their local scale is not counted. The search
// ends at a canvas; with neither found, the root placement is used.
CanvasPlacement RectTransform::ParentPlacement(Vec2 screen) const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (const auto* rt = p->GetComponent<RectTransform>()) return rt->Placement(screen);
        if (p->GetComponent<Canvas>()) break;
    }
    return Canvas::RootPlacement(screen);
}

CanvasPlacement RectTransform::Placement(Vec2 screen) const {
    if (gameObject().GetComponent<Canvas>()) return Canvas::RootPlacement(screen);
    return PlaceIn(ParentPlacement(screen), screen);
}

RectF RectTransform::rect() const { return Placement(Canvas::CurrentScreen()).rect; }

Vec2 RectTransform::size() const {
    const RectF r = rect();
    return {r.w, r.h};
}

// Inverts the size rule of PlaceIn: stretched across a 450-unit parent, a width of 400 stores -50.
// The stored value is a difference, so the size changes again when the parent's does.
void RectTransform::SetSize(Vec2 size) {
    const RectF box = AnchorBox(ParentPlacement(Canvas::CurrentScreen()).rect);
    def_.sizeDelta = size - Vec2{box.w, box.h};
}

Vec2 RectTransform::screenPosition() const {
    const Vec2 screen = Canvas::CurrentScreen();
    return Canvas::CanvasToScreen(Placement(screen).pivot, screen);
}

void RectTransform::screenPosition(Vec2 screenPx) {
    if (gameObject().GetComponent<Canvas>()) return;  // the canvas always covers the screen
    const Vec2 screen = Canvas::CurrentScreen();
    const CanvasPlacement parent = ParentPlacement(screen);
    // The pivot's wanted place in the parent's local units, less its anchor reference point.
    const Vec2 want = parent.ToLocal(Canvas::ScreenToCanvas(screenPx, screen));
    // In a 450 x 800 parent with its pivot at the centre, a rectangle with anchors and pivot {1,
    // 1} has its reference at (225, 400); wanting (165, 310) stores (-60, -90).
    def_.anchoredPosition = want - PivotReference(AnchorBox(parent.rect));
}

RectF RectTransform::ScreenRect() const {
    const Vec2 screen = Canvas::CurrentScreen();
    return Canvas::CanvasToScreen(Placement(screen).CanvasRect(), screen);
}

Vec2 RectTransform::ScreenPointToLocalPoint(Vec2 screenPx) const {
    const Vec2 screen = Canvas::CurrentScreen();
    return Placement(screen).ToLocal(Canvas::ScreenToCanvas(screenPx, screen));
}
