#pragma once
// The size of the screen (or window) in pixels, as the game reads it this frame; the part of
// it that no notch, rounded corner or home bar covers (the safe area); and whether a phone is
// held sideways. The browser's page reports the last two (web/screen-fit.js), headless runs
// take them from the command line and the script; elsewhere there are no insets and no phone.

#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

// How far the safe area lies inside each edge of the screen, pixels.
struct SafeInsets {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
};

class Screen {
public:
    static int Width();
    static int Height();
    // Frame loop and backends: the size the backend reports.
    static void Set(int width, int height);

    // The safe area's insets as last reported (negative values count as 0).
    static SafeInsets Insets();
    static void SetInsets(SafeInsets insets);
    // The safe rectangle of a screen of `size` pixels under the current insets, origin at the
    // bottom-left corner, y up. Insets that would leave less than half the screen across (or
    // up) are taken for a wrong report and left out on that axis.
    static RectF SafeRect(Vec2 size);
    // The same for the current screen.
    static RectF SafeRect();

    // A phone held sideways, as last reported: the game asks to be turned upright.
    static bool Turned();
    static void SetTurned(bool turned);
};
