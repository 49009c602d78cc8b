#include "engine/ui/FontRasterizer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/ui/Utf8.h"

namespace {
EngineContext::Installed& TheInstalled() { return EngineContext::Current().installed; }
}  // namespace

FontFamily FontRasterizer::FamilyFor(std::string_view utf8) {
    return Utf8::IsLatin1(utf8) ? FontFamily::Latin : FontFamily::Japanese;
}

namespace {

// One offset of the outline's disc with how much it counts: whole up to the radius, fading over
// the pixel beyond it (the corners of the square are soft).
struct Tap {
    int dx, dy;
    float weight;
};

std::vector<Tap> DiscOf(int r) {
    std::vector<Tap> disc;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float weight = std::clamp(static_cast<float>(r) + 1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    }
    return disc;
}

// The ring's strength at every pixel of the outlined picture (the glyphs moved by r): the
// strongest of coverage × weight over the disc around it. Each covered glyph pixel spreads its
// coverage over the disc, which gives the same maximum as gathering it at every pixel but
// touches only the covered ones. A fully covered pixel whose four neighbours are fully covered
// too is passed over: wherever its spread would reach, a neighbour's reaches at least as strongly
// (one step nearer), except on itself, where the glyph covers the ring anyway.
std::vector<float> RingStrength(const Image& glyphs, int r, const std::vector<Tap>& disc, int outWidth, int outHeight) {
    std::vector<float> ring(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight), 0.0f);
    const auto alpha = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) ? 0 : glyphs.Pixel(x, y)[3];
    };
    for (int gy = 0; gy < glyphs.height; ++gy) {
        for (int gx = 0; gx < glyphs.width; ++gx) {
            const int a = alpha(gx, gy);
            if (a == 0) continue;
            if (r >= 1 && a == 255 && alpha(gx - 1, gy) == 255 && alpha(gx + 1, gy) == 255 && alpha(gx, gy - 1) == 255 &&
                alpha(gx, gy + 1) == 255) {
                continue;
            }
            const float coverage = static_cast<float>(a) / 255.0f;
            for (const Tap& t : disc) {
                float& at = ring[static_cast<std::size_t>(gy + r - t.dy) * static_cast<std::size_t>(outWidth) +
                                 static_cast<std::size_t>(gx + r - t.dx)];
                at = std::max(at, coverage * t.weight);
            }
        }
    }
    return ring;
}

// std::lround of a value in [0, 255] without the library call (a slow one in the browser):
// the float plus a half is exact as a double, so truncating it rounds half away from zero.
std::uint8_t RoundedByte(float value) { return static_cast<std::uint8_t>(static_cast<int>(static_cast<double>(value) + 0.5)); }

}  // namespace

Image FontRasterizer::WithOutline(const Image& glyphs, int radiusPx, Color outline) {
    const int r = std::max(0, radiusPx);
    Image out(glyphs.width + 2 * r, glyphs.height + 2 * r);
    if (glyphs.width <= 0 || glyphs.height <= 0) return out;
    const std::vector<float> ring = RingStrength(glyphs, r, DiscOf(r), out.width, out.height);
    const auto coverage = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) ? 0.0f : glyphs.Pixel(x, y)[3] / 255.0f;
    };
    const float oa = std::clamp(outline.a, 0.0f, 1.0f);
    const float orgb[3] = {std::clamp(outline.r, 0.0f, 1.0f), std::clamp(outline.g, 0.0f, 1.0f), std::clamp(outline.b, 0.0f, 1.0f)};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int gx = x - r;
            const int gy = y - r;
            const float ag = coverage(gx, gy);
            const float ao = ring[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] * oa * (1 - ag);
            const float a = ag + ao;
            if (a <= 0) continue;
            std::uint8_t* p = out.Pixel(x, y);
            const std::uint8_t* g = (gx >= 0 && gy >= 0 && gx < glyphs.width && gy < glyphs.height) ? glyphs.Pixel(gx, gy) : nullptr;
            for (int c = 0; c < 3; ++c) {
                const float glyph = g ? g[c] / 255.0f : 0.0f;
                p[c] = RoundedByte(255.0f * (glyph * ag + orgb[c] * ao) / a);
            }
            p[3] = RoundedByte(255.0f * std::min(1.0f, a));
        }
    }
    return out;
}

void FontRasterizer::Set(std::unique_ptr<FontRasterizer> rasterizer) {
    TheInstalled().fontRasterizer.Replace(rasterizer.release());
    ++TheInstalled().fontGeneration;
}

FontRasterizer* FontRasterizer::Get() { return TheInstalled().fontRasterizer.get(); }

std::uint64_t FontRasterizer::Generation() { return TheInstalled().fontGeneration; }
