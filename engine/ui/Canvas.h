#pragma once
// The root of a screen-space UI overlay: draws every active graphic under its object over the
// cameras' pictures, in hierarchy order (an object's graphics before its children's, siblings
// in order), and answers which graphic lies under a screen point (the last drawn wins).
//
// Canvas units and the scale rule. UI layout is written in canvas units for a reference
// screen of 450 x 800 units. On a screen of W x H pixels one canvas unit is
//
//     s = min(W / 450, H / 800) pixels,
//
// so the whole 450 x 800 reference layout always fits on the screen, at the largest size
// that fits, whatever the aspect ratio: 360 x 640 gives 0.8 px per unit, 450 x 800 gives 1,
// 1440 x 2560 gives 3.2, and a wide 800 x 600 gives 0.75. The canvas itself covers the whole
// screen, W / s by H / s units (at least 450 x 800), so elements anchored to its edges follow
// the screen's edges and the spare room on a wider or taller screen lies between them.
// Every conversion between canvas units and screen pixels goes through the functions below.
//
// The safe area. On a screen with a notch, rounded corners or a home bar the canvas covers
// only the safe rectangle (Screen::SafeRect, the screen less the insets the platform reported)
// and the rule above is applied to that rectangle's size, so no button or text lies under
// them. Only a rectangle that asks for the whole screen (RectTransformDef::WholeScreen: the
// backdrops) reaches into the insets.
//
// Screen pixels have their origin at the bottom-left corner, y up; canvas points have theirs
// at the canvas's bottom-left corner, the safe rectangle's.
//
// A RectMask on an object cuts what is drawn under it to its rectangle, and the pointer hits
// what lies under it only inside that rectangle (see RectMask.h).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/RectTransform.h"

class Graphic;
class Scene;

class Canvas : public Component, public RenderOverlay {
public:
    // --- the scale rule ---
    static constexpr Vec2 kReferenceSize{450.0f, 800.0f};  // canvas units
    // Screen pixels per canvas unit on a screen of `screen` pixels (its safe rectangle's
    // size under the current insets).
    static float ScaleFor(Vec2 screen);
    // The same for the current screen (Screen::Width/Height).
    static float PixelsPerUnit();
    static Vec2 CurrentScreen();
    // Size of the canvas on that screen, canvas units.
    static Vec2 SizeFor(Vec2 screen);
    static Vec2 CanvasToScreen(Vec2 canvasPoint, Vec2 screen);
    static Vec2 ScreenToCanvas(Vec2 screenPx, Vec2 screen);
    static RectF CanvasToScreen(const RectF& canvasRect, Vec2 screen);
    // A clip rectangle in canvas units as whole screen pixels: each edge is rounded on its own,
    // as graphics' edges are, so a graphic that fills its mask is cut to exactly itself.
    static RectI ClipToScreen(const RectF& canvasRect, Vec2 screen);
    // The canvas's own rectangle: the safe rectangle of the screen, pivot at its centre.
    static CanvasPlacement RootPlacement(Vec2 screen);
    // The whole screen, insets included, as a rectangle on the canvas.
    static CanvasPlacement ScreenPlacement(Vec2 screen);

    Canvas() = default;
    ~Canvas() override;

    // Canvases draw in ascending order over the cameras; a later one is on top.
    int sortingOrder = 0;

    // A graphic with the place it is drawn at, and the clip of the masks above it.
    struct PlacedGraphic {
        Graphic* graphic;
        CanvasPlacement placement;
        bool clipped = false;  // under at least one enabled RectMask
        RectF clip;            // the intersection of their rectangles, canvas units
    };
    // The enabled graphics of the active objects under this canvas in drawing order, for a
    // screen of `screen` pixels (empty while the canvas's object is inactive). Objects that
    // carry a canvas of their own are left to it.
    std::vector<PlacedGraphic> Collect(Vec2 screen) const;
    // The last drawn raycast target containing the screen point (current screen), or nullptr.
    // A point outside a graphic's clip does not hit it.
    Graphic* Raycast(Vec2 screenPx) const;

    void DrawOverlay(RenderDevice& device) override;
    int OverlayOrder() const override { return sortingOrder; }

private:
    void AttachedToScene() override;
    void DetachFromScene() override;
    void Unregister();

    Scene* registeredIn_ = nullptr;
};
