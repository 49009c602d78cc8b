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

// Where each row of taps starts in a disc made by DiscOf(r) (its taps go by dy, then dx):
// the taps of dy are [starts[dy + r], starts[dy + r + 1]).
std::vector<std::size_t> RowStarts(const std::vector<Tap>& disc, int r) {
    std::vector<std::size_t> starts(static_cast<std::size_t>(2 * r + 2), disc.size());
    for (std::size_t i = disc.size(); i-- > 0;) starts[static_cast<std::size_t>(disc[i].dy + r)] = i;
    for (std::size_t row = starts.size() - 1; row-- > 0;) starts[row] = std::min(starts[row], starts[row + 1]);
    return starts;
}

// The ring's strength at the rows [y0, y1) of the outlined picture (the glyphs moved by r):
// the strongest of coverage × weight over the disc around each pixel. Each covered glyph pixel
// spreads its coverage over the disc, which gives the same maximum as gathering it at every
// pixel but touches only the covered ones; a band takes the glyph rows whose disc reaches it.
// A fully covered pixel whose four neighbours are fully covered too is passed over: wherever
// its spread would reach, a neighbour's reaches at least as strongly (one step nearer), except
// on itself, where the glyph covers the ring anyway.
std::vector<float> RingStrength(const Image& glyphs, int r, const std::vector<Tap>& disc, int outWidth, int y0, int y1) {
    std::vector<float> ring(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(y1 - y0), 0.0f);
    const std::vector<std::size_t> starts = RowStarts(disc, r);
    const auto alpha = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) ? 0 : glyphs.Pixel(x, y)[3];
    };
    // Glyph row gy reaches the picture's rows gy .. gy + 2r (tap dy lands on gy + r - dy).
    for (int gy = std::max(0, y0 - 2 * r); gy < std::min(glyphs.height, y1); ++gy) {
        const int dyFrom = std::max(-r, gy + r - y1 + 1);
        const int dyTo = std::min(r, gy + r - y0);
        const std::size_t from = starts[static_cast<std::size_t>(dyFrom + r)];
        const std::size_t to = starts[static_cast<std::size_t>(dyTo + r + 1)];
        for (int gx = 0; gx < glyphs.width; ++gx) {
            const int a = alpha(gx, gy);
            if (a == 0) continue;
            if (r >= 1 && a == 255 && alpha(gx - 1, gy) == 255 && alpha(gx + 1, gy) == 255 && alpha(gx, gy - 1) == 255 &&
                alpha(gx, gy + 1) == 255) {
                continue;
            }
            const float coverage = static_cast<float>(a) / 255.0f;
            for (std::size_t i = from; i < to; ++i) {
                const Tap& t = disc[i];
                float& at = ring[static_cast<std::size_t>(gy + r - t.dy - y0) * static_cast<std::size_t>(outWidth) +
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
    Outlining outlining(glyphs, radiusPx, outline);
    outlining.Step(glyphs.height + 2 * std::max(0, radiusPx));  // the whole picture in one band
    return outlining.Take();
}

FontRasterizer::Outlining::Outlining(Image glyphs, int radiusPx, Color outline)
    : glyphs_(std::move(glyphs)), r_(std::max(0, radiusPx)), outline_(outline),
      out_(glyphs_.width + 2 * r_, glyphs_.height + 2 * r_) {
    if (glyphs_.width <= 0 || glyphs_.height <= 0) next_ = out_.height;  // nothing to outline
}

bool FontRasterizer::Outlining::Step(int rows) {
    if (Done()) return false;
    const int y0 = next_;
    const int y1 = std::min(out_.height, y0 + std::max(1, rows));
    const int r = r_;
    const std::vector<float> ring = RingStrength(glyphs_, r, DiscOf(r), out_.width, y0, y1);
    const auto coverage = [&](int x, int y) {
        return (x < 0 || y < 0 || x >= glyphs_.width || y >= glyphs_.height) ? 0.0f : glyphs_.Pixel(x, y)[3] / 255.0f;
    };
    const float oa = std::clamp(outline_.a, 0.0f, 1.0f);
    const float orgb[3] = {std::clamp(outline_.r, 0.0f, 1.0f), std::clamp(outline_.g, 0.0f, 1.0f), std::clamp(outline_.b, 0.0f, 1.0f)};
    for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < out_.width; ++x) {
            const int gx = x - r;
            const int gy = y - r;
            const float ag = coverage(gx, gy);
            const float ao = ring[static_cast<std::size_t>(y - y0) * static_cast<std::size_t>(out_.width) + static_cast<std::size_t>(x)] * oa * (1 - ag);
            const float a = ag + ao;
            if (a <= 0) continue;
            std::uint8_t* p = out_.Pixel(x, y);
            const std::uint8_t* g = (gx >= 0 && gy >= 0 && gx < glyphs_.width && gy < glyphs_.height) ? glyphs_.Pixel(gx, gy) : nullptr;
            for (int c = 0; c < 3; ++c) {
                const float glyph = g ? g[c] / 255.0f : 0.0f;
                p[c] = RoundedByte(255.0f * (glyph * ag + orgb[c] * ao) / a);
            }
            p[3] = RoundedByte(255.0f * std::min(1.0f, a));
        }
    }
    next_ = y1;
    return true;
}

void FontRasterizer::Set(std::unique_ptr<FontRasterizer> rasterizer) {
    TheInstalled().fontRasterizer.Replace(rasterizer.release());
    ++TheInstalled().fontGeneration;
}

FontRasterizer* FontRasterizer::Get() { return TheInstalled().fontRasterizer.get(); }

std::uint64_t FontRasterizer::Generation() { return TheInstalled().fontGeneration; }
