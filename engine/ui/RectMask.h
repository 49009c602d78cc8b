#pragma once
// A rectangular clip on a UI object: everything drawn under it (its own graphics and those of
// its children, at any depth) is cut to its rectangle, and the pointer reaches them only
// inside it. Masks nest: a graphic under several masks is cut to the intersection of their
// rectangles. The rectangle is the object's RectTransform as placed on the canvas (its scale
// included), turned into screen pixels through the canvas scale rule (Canvas::CanvasToScreen)
// and snapped to whole pixels the way graphics' edges are. A canvas of its own below a mask
// draws itself and is not cut by it.

#include "engine/core/Component.h"

class RectMask : public Component {
public:
    RectMask() = default;
    bool enabled = true;  // cuts nothing when false
};
