/*
 * A plain value type for tints and fills, usable in constant expressions; its channels are stored
 * as given, without clamping.
 */
#pragma once
// A colour with opacity, each channel 0..1.

#include <cstdint>

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBB and an opacity.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        // 0xFF8000 gives r = 255 / 255 = 1, g = 128 / 255, about 0.502, and b = 0.
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
};
