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

Image FontRasterizer::WithOutline(const Image& glyphs, int radiusPx, Color outline) {
    const int r = std::max(0, radiusPx);
    Image out(glyphs.width + 2 * r, glyphs.height + 2 * r);
    if (glyphs.width <= 0 || glyphs.height <= 0) return out;
    // The disc's offsets with how much each one counts: whole up to the radius, fading over
    // the pixel beyond it (the corners of the square are soft).
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> disc;
    for (int dy = -r; dy <= r; ++dy) {
        for (int dx = -r; dx <= r; ++dx) {
            const float weight = std::clamp(static_cast<float>(r) + 1.0f - std::sqrt(static_cast<float>(dx * dx + dy * dy)), 0.0f, 1.0f);
            if (weight > 0) disc.push_back({dx, dy, weight});
        }
    }
    const auto coverage = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) ? 0.0f : glyphs.Pixel(x, y)[3] / 255.0f;
    };
    const float oa = std::clamp(outline.a, 0.0f, 1.0f);
    const float orgb[3] = {std::clamp(outline.r, 0.0f, 1.0f), std::clamp(outline.g, 0.0f, 1.0f), std::clamp(outline.b, 0.0f, 1.0f)};
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const int gx = x - r;
            const int gy = y - r;
            float ring = 0;
            for (const Tap& t : disc) ring = std::max(ring, coverage(gx + t.dx, gy + t.dy) * t.weight);
            const float ag = coverage(gx, gy);
            const float ao = ring * oa * (1 - ag);
            const float a = ag + ao;
            if (a <= 0) continue;
            std::uint8_t* p = out.Pixel(x, y);
            const std::uint8_t* g = (gx >= 0 && gy >= 0 && gx < glyphs.width && gy < glyphs.height) ? glyphs.Pixel(gx, gy) : nullptr;
            for (int c = 0; c < 3; ++c) {
                const float glyph = g ? g[c] / 255.0f : 0.0f;
                p[c] = static_cast<std::uint8_t>(std::lround(255.0f * (glyph * ag + orgb[c] * ao) / a));
            }
            p[3] = static_cast<std::uint8_t>(std::lround(255.0f * std::min(1.0f, a)));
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
