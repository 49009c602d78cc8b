#pragma once
// The size of the screen (or window) in pixels, as the game reads it this frame.

class Screen {
public:
    static int Width();
    static int Height();
    // Frame loop and backends: the size the backend reports.
    static void Set(int width, int height);
};
