#pragma once
// Turns text into pictures: the seam between labels (Text) and a font library. The process
// has one rasteriser, installed at start-up (the SDL backend's draws with SDL_ttf); without
// one, labels draw nothing.
//
// Sizes are pixels: `pixelSize` is the em size of the font. A string is drawn with one
// family throughout: Latin when every character is Latin-1, Japanese otherwise.

#include <cstdint>
#include <memory>
#include <utility>
#include <string_view>

#include "engine/render/Image.h"

enum class FontFamily { Latin, Japanese };

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    // Width of `utf8` drawn on one line, pixels (0 when the family has no font).
    virtual int MeasureWidth(std::string_view utf8, FontFamily family, int pixelSize) = 0;
    // Distance from the top of one line to the top of the next, pixels (0 without a font).
    virtual int LineHeight(FontFamily family, int pixelSize) = 0;
    // One line of text: white glyphs whose coverage is the opacity, on transparent, as wide
    // as MeasureWidth; an empty image when there is nothing to draw or no font.
    virtual Image RasterizeLine(std::string_view utf8, FontFamily family, int pixelSize) = 0;

    // The family a whole string is drawn with.
    static FontFamily FamilyFor(std::string_view utf8);
    // A line's picture with a border of `radiusPx` pixels of `outline` around its glyphs:
    // `radiusPx` larger on every side, the glyphs over a round, antialiased widening of
    // their coverage. The glyphs keep their own colour.
    static Image WithOutline(const Image& glyphs, int radiusPx, Color outline);
    class Outlining;

    // Installs the process's rasteriser (nullptr: none). Labels drawn with an earlier one
    // draw themselves again.
    static void Set(std::unique_ptr<FontRasterizer> rasterizer);
    // The installed rasteriser, or nullptr; owned by the process.
    static FontRasterizer* Get();
    // Grows with every Set.
    static std::uint64_t Generation();
};

// WithOutline made a band of rows at a time, so that a large line's outline can be spread over
// frames: the same picture, byte for byte, whatever the bands.
class FontRasterizer::Outlining {
public:
    Outlining(Image glyphs, int radiusPx, Color outline);
    // Outlines the next `rows` rows of the picture (at least one); false once none is left.
    bool Step(int rows);
    bool Done() const { return next_ >= out_.height; }
    // The picture, whole once Done().
    Image Take() { return std::move(out_); }

private:
    Image glyphs_;
    int r_;
    Color outline_;
    Image out_;
    int next_ = 0;  // the first row not outlined yet
};
