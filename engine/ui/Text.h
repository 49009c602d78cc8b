#pragma once
// A UI label: UTF-8 text drawn inside its rectangle with the process's FontRasterizer,
// wrapped to the rectangle's width (see TextLayout.h for where lines break), aligned
// left / centre / right and top / middle / bottom, tinted with its colour. A line wider than
// the rectangle only occurs with wrapping off; lines below the rectangle are still drawn.
//
// The text is laid out and rasterised again only when the string, the font size, the line
// spacing, the wrap width or the pixel scale changes; a colour change costs nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

// One laid-out line: its text and its picture (white glyphs; nullptr when nothing to draw).
struct TextLine {
    std::string utf8;
    TextureHandle texture;
    int widthPx = 0;  // screen pixels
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

    // The lines as they are drawn on the current screen (laid out now if needed).
    const std::vector<TextLine>& Lines();
    // Pixels from the top of one line to the top of the next, on the current screen.
    int lineStepPx();

protected:
    void DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) override;

private:
    // What the current lines were made from.
    struct LayoutKey {
        std::string text;
        float fontSize = 0;
        float lineSpacing = 0;
        int wrapPx = 0;  // 0: no wrapping
        float unitPx = 0;
        std::uint64_t rasterizer = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    void Refresh(float widthPx, float unitPx);
    void Rebuild(const LayoutKey& key);
    void RefreshForCurrentScreen();

    LayoutKey key_;
    bool laidOut_ = false;
    std::vector<TextLine> lines_;
    int lineStepPx_ = 0;
};
