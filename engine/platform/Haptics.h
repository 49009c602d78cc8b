#pragma once
// A short vibration of the phone, where the platform has one: in the browser through
// navigator.vibrate (where the browser has it); on the desktop and headless it does nothing.

class Haptics {
public:
    static constexpr int kDeathMilliseconds = 120;
    static constexpr int kClearMilliseconds = 60;

    // Vibrates for `milliseconds` (clamped to 1 … 1000); returns at once. Each pulse is a
    // trace event `vibrate` ("ms"), also where the device cannot vibrate.
    static void Pulse(int milliseconds);
    // Whether this build can vibrate at all (the browser build), so that a setting for it is
    // offered only there.
    static constexpr bool kAvailable =
#ifdef __EMSCRIPTEN__
        true;
#else
        false;
#endif
};
