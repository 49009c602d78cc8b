#pragma once
// The primary pointer (the first touch, or the left mouse button standing in for it).
// Backends and scripts queue pointer events; at the start of each frame the queue becomes
// that frame's state: went down, held, went up, position in screen pixels (origin at the
// bottom-left corner, y up). One frame takes at most one press and one release edge, so a
// press and release that arrive between two frames are seen in two frames, not lost.

#include <deque>
#include <functional>

#include "engine/core/Math.h"

class Input {
public:
    // --- producers (backends, scripts) ---
    static void QueueDown(Vec2 screenPx);
    static void QueueMove(Vec2 screenPx);
    static void QueueUp(Vec2 screenPx);
    static void QueueUp();  // release where the pointer is

    // --- frame loop ---
    static void BeginFrame();

    // --- consumers ---
    static bool GetPointerDown();  // went down this frame
    static bool GetPointer();      // held (includes the frame it went down)
    static bool GetPointerUp();    // went up this frame
    static Vec2 PointerPosition();
    // Finger id of the first touch (0 while a pointer is down or went up this frame, -1 otherwise).
    static int FirstTouchFingerId();
    static int TouchCount();

    // Whether the pointer with that finger id is over a UI element; the UI installs the test.
    static bool IsPointerOverUi(int fingerId);
    static void SetPointerOverUiTest(std::function<bool(int)> test);
};
