#pragma once
// The one channel between input producers (screen, level buttons) and consumers (game
// controller, character): bits set since the last latch become visible for exactly one frame.

class InputManager {
public:
    static constexpr int KEY_LEFT = 1;
    static constexpr int KEY_RIGHT = 2;
    static constexpr int KEY_JUMP = 4;
    static constexpr int KEY_PREV_BUTTON = 8;
    static constexpr int KEY_NEXT_BUTTON = 16;
    static constexpr int KEY_MASK_SCREEN = KEY_LEFT | KEY_RIGHT | KEY_JUMP;

    enum MODE : int { TAP = 0, DRAG = 1 };

    // Execution orders of a frame's Updates: producers that run as behaviours (the pointer)
    // come first, then the latch (KeyLatchBehaviour), then every consumer at order 0 or later
    // (the character, the play hints, the game controller), which all see the same bits.
    static constexpr int PRODUCER_ORDER = -20;
    static constexpr int LATCH_ORDER = -10;

    static InputManager& Instance();

    int Mode() const { return _mode; }
    void Mode(int mode) { _mode = mode; }
    // Producers: ORs bits into the set collected for the next latch.
    void SetKeyEvent(int key) { _tempKey |= key; }
    // The latch, once per frame (KeyLatchBehaviour): the collected bits become this frame's bits.
    void UpdateKeyEvent() {
        _key = _tempKey;
        _tempKey = 0;
    }
    // Consumers: whether any of the given bits is set this frame.
    bool IsKeyEvent(int key) const { return (key & _key) != 0; }
    void Clear() {
        _key = 0;
        _tempKey = 0;
    }

private:
    InputManager() = default;
    int _key = 0;
    int _tempKey = 0;
    int _mode = TAP;
};
