#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/EngineContext.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// The part of a `length` long axis left between two insets: {start, length}.
Vec2 SafeSpan(float length, int before, int after) {
    const float a = static_cast<float>(std::max(0, before));
    const float b = static_cast<float>(std::max(0, after));
    if (a + b > 0.5f * length) return {0.0f, length};
    return {a, length - a - b};
}

}  // namespace

int Screen::Width() { return EngineContext::Current().installed.screenWidth; }
int Screen::Height() { return EngineContext::Current().installed.screenHeight; }
void Screen::Set(int width, int height) {
    EngineContext::Installed& installed = EngineContext::Current().installed;
    installed.screenWidth = width;
    installed.screenHeight = height;
}

SafeInsets Screen::Insets() { return EngineContext::Current().installed.safeInsets; }

void Screen::SetInsets(SafeInsets insets) {
    insets.top = std::max(0, insets.top);
    insets.right = std::max(0, insets.right);
    insets.bottom = std::max(0, insets.bottom);
    insets.left = std::max(0, insets.left);
    EngineContext::Current().installed.safeInsets = insets;
}

RectF Screen::SafeRect(Vec2 size) {
    const SafeInsets in = Insets();
    const Vec2 x = SafeSpan(size.x, in.left, in.right);
    const Vec2 y = SafeSpan(size.y, in.bottom, in.top);
    return {x.x, y.x, x.y, y.y};
}

RectF Screen::SafeRect() { return SafeRect({static_cast<float>(Width()), static_cast<float>(Height())}); }

bool Screen::Turned() { return EngineContext::Current().installed.turned; }
void Screen::SetTurned(bool turned) { EngineContext::Current().installed.turned = turned; }

#ifdef __EMSCRIPTEN__
// Called by the page (web/screen-fit.js) whenever the screen turns or its safe area changes:
// the insets in canvas pixels (CSS pixels times devicePixelRatio), and whether a touch screen
// is wider than tall. The game reads both at the start of its next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void depthrun_set_safe_area(int top, int right, int bottom, int left) {
    Screen::SetInsets({top, right, bottom, left});
}
extern "C" EMSCRIPTEN_KEEPALIVE void depthrun_set_turned(int turned) { Screen::SetTurned(turned != 0); }
#endif
