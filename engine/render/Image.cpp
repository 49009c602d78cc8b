/*
 * Writes single colours and whole images into a pixel buffer, dropping whatever falls outside it.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

namespace {
// Adding 0.5 rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
}  // namespace

void Image::Set(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = Pixel(x, y);
    p[0] = ToByte(c.r);
    p[1] = ToByte(c.g);
    p[2] = ToByte(c.b);
    p[3] = ToByte(c.a);
}

void Image::Blit(const Image& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height) continue;
        const int x0 = std::max(0, x);
        const int x1 = std::min(width, x + src.width);
        if (x1 <= x0) continue;
        // With x = -2 and a source 5 wide, target columns 0 to 2 take source columns 2 to 4.
        std::memcpy(Pixel(x0, ty), src.Pixel(x0 - x, row), static_cast<std::size_t>(x1 - x0) * 4);
    }
}
