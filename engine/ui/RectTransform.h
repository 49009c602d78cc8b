#pragma once
// Where a UI object sits: a rectangle placed in its parent's rectangle by anchors, a pivot,
// an offset and a size, in canvas units (see Canvas.h for canvas units and the scale rule).
//
// The parent rectangle is the parent object's RectTransform, or the canvas when the parent
// has none (an object that carries the Canvas always covers the whole canvas). Anchors are
// fractions of the parent rectangle: anchorMin and anchorMax mark a reference box in it
// (a point when they are equal). The pivot is a fraction of this rectangle; anchoredPosition
// is the offset of the pivot from the point of the reference box that the pivot names, and
// the size is the reference box's size plus sizeDelta. The object's Transform contributes its
// local scale (x, y), about the pivot, to itself and its children; its position and rotation
// are not used by the UI.
//
// Screen positions are pixels, origin at the bottom-left corner of the screen, y up; they are
// read for the current screen size (Screen::Width/Height).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

// Settings of a RectTransform; the defaults place a 100 x 100 box at the parent's centre.
struct RectTransformDef {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     // canvas units
    Vec2 sizeDelta{100, 100};  // canvas units
    // Covers the whole screen, the safe area's insets included, whatever the parent (a
    // backdrop); the other fields and the parents' scale are not used.
    bool wholeScreen = false;

    // Anchored to one point of the parent (fractions) with the pivot at the same fractions of
    // itself: At({1, 1}, {-60, -90}, {80, 80}) hangs from the top-right corner, inset.
    static RectTransformDef At(Vec2 anchor, Vec2 position, Vec2 size);
    // Fills the parent rectangle.
    static RectTransformDef Stretch();
    // Fills the whole screen, under the notch and the home bar too.
    static RectTransformDef WholeScreen();
};

// A rectangle as it lies on the canvas: canvas units, origin at the canvas's bottom-left.
struct CanvasPlacement {
    Vec2 pivot;        // where the pivot lies on the canvas
    Vec2 scale{1, 1};  // product of the local scales from the canvas down to this object
    RectF rect;        // the rectangle around its own pivot, in its own units (before scale)

    Vec2 ToCanvas(Vec2 local) const { return {pivot.x + scale.x * local.x, pivot.y + scale.y * local.y}; }
    // A canvas point in local units around the pivot ((0, 0) for a zero scale).
    Vec2 ToLocal(Vec2 canvasPoint) const;
    // The rectangle on the canvas, with a positive width and height.
    RectF CanvasRect() const;
};

class RectTransform : public Component {
public:
    explicit RectTransform(const RectTransformDef& def = {});
    ~RectTransform() override;

    Vec2 anchorMin() const { return def_.anchorMin; }
    void anchorMin(Vec2 fraction) { def_.anchorMin = fraction; }
    Vec2 anchorMax() const { return def_.anchorMax; }
    void anchorMax(Vec2 fraction) { def_.anchorMax = fraction; }
    Vec2 pivot() const { return def_.pivot; }
    void pivot(Vec2 fraction) { def_.pivot = fraction; }
    // Offset of the pivot from its anchor reference point, canvas units.
    Vec2 anchoredPosition() const { return def_.anchoredPosition; }
    void anchoredPosition(Vec2 canvasUnits) { def_.anchoredPosition = canvasUnits; }
    Vec2 sizeDelta() const { return def_.sizeDelta; }
    void sizeDelta(Vec2 canvasUnits) { def_.sizeDelta = canvasUnits; }

    // The rectangle around the pivot in its own units (x, y: its bottom-left corner relative
    // to the pivot), and its width and height; canvas units.
    RectF rect() const;
    Vec2 size() const;
    // Sets the width and height (canvas units) for the current anchors: changes sizeDelta.
    void SetSize(Vec2 canvasUnits);

    // The pivot's position on the screen, pixels. Writing it changes anchoredPosition so
    // that the pivot lands there.
    Vec2 screenPosition() const;
    void screenPosition(Vec2 screenPx);
    // The rectangle on the screen, pixels.
    RectF ScreenRect() const;
    // A screen point in this rectangle's local units, relative to its pivot (canvas units).
    Vec2 ScreenPointToLocalPoint(Vec2 screenPx) const;

    // --- placement (canvas and drawing) ---
    // Where this rectangle lies for a screen of `screen` pixels.
    CanvasPlacement Placement(Vec2 screen) const;
    // Where it lies inside a parent placed at `parent`, on a screen of `screen` pixels.
    CanvasPlacement PlaceIn(const CanvasPlacement& parent, Vec2 screen) const;
    // The placement of the rectangle this one is anchored in.
    CanvasPlacement ParentPlacement(Vec2 screen) const;

private:
    void DetachFromScene() override { StopTweens(); }
    void StopTweens();
    // The anchors' reference box in the parent's local units.
    RectF AnchorBox(const RectF& parentRect) const;
    // The point of that box that the pivot names: where anchoredPosition (0, 0) puts the pivot.
    Vec2 PivotReference(const RectF& box) const;
    Vec2 LocalScale() const;

    RectTransformDef def_;
};
