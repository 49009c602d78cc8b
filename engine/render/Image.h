#pragma once
// Pixels in memory: RGBA, 8 bits per channel, rows from the top.

#include <cstdint>
#include <vector>

#include "engine/render/Color.h"

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}

    std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* Pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    void Set(int x, int y, Color c);
    // Copies `src` with its top-left corner at (x, y).
    void Blit(const Image& src, int x, int y);
};
