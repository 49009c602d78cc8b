#pragma once
// The keyboard's and the gamepads' buttons, kept like the pointer: backends and scripts queue
// presses and releases, and at the start of each frame the queue becomes that frame's state
// (went down, held, went up). A key takes at most one edge per frame, so a press and release
// that arrive between two frames are seen in two frames, not lost.

#include <optional>
#include <string_view>

// The buttons the game listens to. Keyboard keys are named as SDL names them ("Left",
// "Return"); the gamepad's are its d-pad, face and shoulder buttons and the left stick pushed
// to a side, each apart from the keys so that one device's release never ends another's hold.
enum class Key : int {
    Left, Right, Up, Down, A, D, W, Space, Return, Escape, F11, LeftAlt, RightAlt,
    PadLeft, PadRight, PadUp, PadDown, PadA, PadB, PadLeftShoulder, PadRightShoulder,
    StickLeft, StickRight,
    Count
};

class Keys {
public:
    // --- producers (backends, scripts) ---
    static void QueueDown(Key key);
    static void QueueUp(Key key);

    // --- frame loop ---
    static void BeginFrame();

    // --- consumers ---
    static bool GetDown(Key key);  // went down this frame
    static bool Get(Key key);      // held (includes the frame it went down)
    static bool GetUp(Key key);    // went up this frame

    // The key of a keyboard name as SDL writes it ("Left", "Space", "Return", "F11", "Left Alt";
    // case and spaces do not matter, so "LeftAlt" is one word), for scripts; nothing for another.
    static std::optional<Key> FromName(std::string_view name);
};
