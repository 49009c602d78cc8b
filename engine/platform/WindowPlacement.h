#pragma once
// Where the desktop window opens: the size, place and fullscreen state the player left it in,
// kept in the settings store (`window_w`, `window_h`, `window_x`, `window_y`, `fullscreen`),
// read with bounds and fitted to the displays there are now.

#include <optional>
#include <vector>

class SettingsStore;

struct PlacementRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct WindowPlacement {
    static constexpr const char* KEY_WIDTH = "window_w";
    static constexpr const char* KEY_HEIGHT = "window_h";
    static constexpr const char* KEY_X = "window_x";
    static constexpr const char* KEY_Y = "window_y";
    static constexpr const char* KEY_FULLSCREEN = "fullscreen";
    // A side outside these points is not a size the player left (the default then).
    static constexpr int kMinSide = 160;
    static constexpr int kMaxSide = 16384;
    // Of the title bar's height, this much must lie on a display for a saved place to hold.
    static constexpr int kGrip = 48;

    int width = 0;
    int height = 0;
    std::optional<int> x;  // with y: a saved place; none: centred
    std::optional<int> y;
    bool fullscreen = false;

    // The saved placement; what is missing or out of bounds is the default (`width` x `height`,
    // centred, windowed).
    static WindowPlacement Load(const SettingsStore& store, int width, int height);
    void Save(SettingsStore& store) const;
    // Fitted to the displays' usable areas: a place on none of them is dropped (centred), a
    // size larger than the display it opens on shrinks to it, and the window is moved inside.
    WindowPlacement FittedTo(const std::vector<PlacementRect>& displays) const;
};
