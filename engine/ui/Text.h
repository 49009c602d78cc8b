#pragma once
// A UI label: UTF-8 text drawn inside its rectangle with the process's FontRasterizer,
// wrapped to the rectangle's width (see TextLayout.h for where lines break), aligned
// left / centre / right and top / middle / bottom, tinted with its colour. A line wider than
// the rectangle only occurs with wrapping off; lines below the rectangle are still drawn.
//
// With `minFontSize` set, a text that does not fit its rectangle is drawn smaller, by whole
// pixels, down to that size: it fits when its lines together are no taller than the
// rectangle, every line is no wider than it, and (Latin text) no word had to be broken.
// With `outlineWidth` set, the glyphs get a dark border of that width (canvas units, at
// least one pixel), so that the label reads over a busy picture; the colour tints the
// glyphs and multiplies the outline's colour (a black outline stays black, fades alike).
//
// The text is laid out and rasterised again only when the string, the font size, the line
// spacing, the wrap width, the outline, the fitting or the screen's pixel scale changes; a
// colour change costs nothing. A label under a scale other than 1 (its own or a parent's: a
// pop, a sway) is laid out as at scale 1 and its picture drawn scaled, so that an animated
// scale costs no layout. `Prepare` lays out a string ahead of the frame that shows it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/Graphic.h"

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// One laid-out line: its text and its picture (white glyphs; nullptr when nothing to draw).
struct TextLine {
    std::string utf8;
    TextureHandle texture;
    int widthPx = 0;  // screen pixels, the glyphs alone
    int padPx = 0;    // the outline's width around the glyphs in the picture, pixels
};

class Text : public Graphic {
public:
    Text() = default;
    explicit Text(std::string utf8) : text(std::move(utf8)) {}

    std::string text;        // UTF-8; "\n" starts a new line
    float fontSize = 24.0f;  // em size, canvas units
    HorizontalAlign horizontalAlign = HorizontalAlign::Left;
    VerticalAlign verticalAlign = VerticalAlign::Top;
    bool wrap = true;          // break lines to fit the rectangle's width
    float lineSpacing = 1.0f;  // multiplies the font's line height
    float minFontSize = 0;     // > 0 and < fontSize: shrinks down to this size to fit
    float outlineWidth = 0;    // canvas units; 0: no outline
    Color outlineColor = Color(0.04f, 0.04f, 0.08f, 0.9f);

    // The lines as they are drawn on the current screen (laid out now if needed).
    const std::vector<TextLine>& Lines();
    // Pixels from the top of one line to the top of the next, on the current screen.
    int lineStepPx();
    // The em size the lines are drawn with on the current screen, pixels (smaller than
    // fontSize x scale when the text was shrunk to fit).
    int fontPx();
    // Lays out `next` with the current settings and screen, a step at a time, and keeps it
    // beside the current lines: the first call breaks the lines and rasterises the first, each
    // further call one more line, and the frame in which `text` becomes `next` draws it with
    // only the lines still missing left to rasterise. Does nothing when `next` is what is drawn
    // already or is prepared in full, or no font rasteriser is installed. True when it did a step.
    bool Prepare(const std::string& next);
    // Does one step of preparing the first label under `root` (itself included, active or not)
    // whose current string is neither drawn nor prepared in full; true when there was one.
    // A step of work ahead (WorkAhead), it readies a hidden window's labels a line at a time
    // before it opens.
    static bool PrepareOneUnder(GameObject& root);
    // The same, leaving out the tree under `skip` (nullptr: nothing).
    static bool PrepareOneUnder(GameObject& root, const GameObject* skip);

protected:
    void DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) override;

private:
    // What the current lines were made from.
    struct LayoutKey {
        std::string text;
        float fontSize = 0;
        float lineSpacing = 0;
        int wrapPx = 0;  // 0: no wrapping
        int fitHeightPx = 0;  // 0: no fitting
        int fitWidthPx = 0;
        float minFontSize = 0;
        float outlineWidth = 0;
        Color outlineColor;
        float unitPx = 0;
        std::uint64_t rasterizer = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    // The lines made from one key; the first `rasterized` of them have their pictures.
    struct Layout {
        std::vector<TextLine> lines;
        int lineStepPx = 0;
        int fontPx = 0;
        std::size_t rasterized = 0;
        // Line `rasterized`'s outline under way (an outlined line is its glyphs, then its
        // outline a band of rows a step).
        std::optional<FontRasterizer::Outlining> outlining;
    };
    LayoutKey KeyFor(const std::string& utf8, const RectF& screenRect, float unitPx) const;
    void Refresh(const RectF& screenRect, float unitPx);
    // Where the lines of `key` break and at what size, no line rasterised yet.
    static Layout Plan(const LayoutKey& key);
    // One step of rasterising the first line of `layout` without its picture: its glyphs, then
    // (for an outlined line) a band of its outline; false when no line was left.
    static bool RasterizeNext(const LayoutKey& key, Layout& layout);
    // The line's picture as its texture (none for an empty picture).
    static void FinishLine(TextLine& line, Image picture);
    static constexpr int kOutlinePixelsPerStep = 12000;  // a band of the outline, in its pixels
    // The rectangle (whole pixels) and pixel scale the label is laid out for: its own at scale 1.
    void RestFrame(RectF& screenRect, float& unitPx) const;
    void RefreshForCurrentScreen();
    // Draws the lines laid out for `laidIn`, mapped onto `drawnIn` (the same rectangle scaled).
    void DrawLines(RenderDevice& device, const RectF& laidIn, const RectF& drawnIn, Color tint) const;

    LayoutKey key_;
    bool laidOut_ = false;
    std::vector<TextLine> lines_;
    int lineStepPx_ = 0;
    int fontPx_ = 0;
    LayoutKey preparedKey_;
    Layout prepared_;
    bool hasPrepared_ = false;
};
