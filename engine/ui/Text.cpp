#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace {

void ReportNoRasterizerOnce() {
    static bool reported = false;
    if (reported) return;
    reported = true;
    Log::Error("Text: no font rasteriser is installed (FontRasterizer::Set); text is not drawn.");
}

// Where the top of the text block lies, screen pixels.
float BlockTop(const RectF& rect, VerticalAlign align, float blockHeight) {
    switch (align) {
        case VerticalAlign::Top: return rect.y + rect.h;
        case VerticalAlign::Middle: return rect.y + 0.5f * (rect.h + blockHeight);
        case VerticalAlign::Bottom: return rect.y + blockHeight;
    }
    return rect.y + rect.h;
}

float LineLeft(const RectF& rect, HorizontalAlign align, float width) {
    switch (align) {
        case HorizontalAlign::Left: return rect.x;
        case HorizontalAlign::Center: return rect.x + 0.5f * (rect.w - width);
        case HorizontalAlign::Right: return rect.x + rect.w - width;
    }
    return rect.x;
}

}  // namespace

void Text::Refresh(float widthPx, float unitPx) {
    LayoutKey key;
    key.text = text;
    key.fontSize = fontSize;
    key.lineSpacing = lineSpacing;
    key.wrapPx = wrap ? std::max(1, static_cast<int>(std::floor(widthPx + 1e-3f))) : 0;
    key.unitPx = unitPx;
    key.rasterizer = FontRasterizer::Generation();
    if (laidOut_ && key == key_) return;
    Rebuild(key);
    key_ = std::move(key);
    laidOut_ = true;
}

void Text::Rebuild(const LayoutKey& key) {
    lines_.clear();
    lineStepPx_ = 0;
    FontRasterizer* fonts = FontRasterizer::Get();
    if (!fonts) {
        ReportNoRasterizerOnce();
        return;
    }
    const FontFamily family = FontRasterizer::FamilyFor(key.text);
    const int px = std::max(1, static_cast<int>(std::lround(key.fontSize * key.unitPx)));
    const auto measure = [&](std::string_view piece) { return static_cast<float>(fonts->MeasureWidth(piece, family, px)); };
    lineStepPx_ = static_cast<int>(std::lround(fonts->LineHeight(family, px) * key.lineSpacing));
    for (std::string& utf8 : TextLayout::BreakLines(key.text, static_cast<float>(key.wrapPx), measure)) {
        TextLine line;
        Image picture = utf8.empty() ? Image() : fonts->RasterizeLine(utf8, family, px);
        line.widthPx = picture.width;
        if (picture.width > 0 && picture.height > 0) line.texture = std::make_shared<Texture>(std::move(picture), "text");
        line.utf8 = std::move(utf8);
        lines_.push_back(std::move(line));
    }
}

void Text::RefreshForCurrentScreen() {
    const Vec2 screen = Canvas::CurrentScreen();
    const RectTransform* rt = rectTransform();
    const CanvasPlacement placed = rt ? rt->Placement(screen) : Canvas::RootPlacement(screen);
    const float s = Canvas::ScaleFor(screen);
    Refresh(Canvas::CanvasToScreen(placed.CanvasRect(), screen).w, s * std::fabs(placed.scale.y));
}

const std::vector<TextLine>& Text::Lines() {
    RefreshForCurrentScreen();
    return lines_;
}

int Text::lineStepPx() {
    RefreshForCurrentScreen();
    return lineStepPx_;
}

void Text::DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) {
    Refresh(screenRect.w, unitPx);
    const float blockHeight = static_cast<float>(lineStepPx_) * static_cast<float>(lines_.size());
    float top = BlockTop(screenRect, verticalAlign, blockHeight);
    for (const TextLine& line : lines_) {
        if (line.texture) {
            const float w = static_cast<float>(line.texture->width());
            const float h = static_cast<float>(line.texture->height());
            TextureQuad quad;
            quad.texture = line.texture.get();
            quad.source = {0, 0, line.texture->width(), line.texture->height()};
            // Whole pixels, so that glyphs are copied texel for texel.
            quad.destination = {std::round(LineLeft(screenRect, horizontalAlign, w)), std::round(top - h), w, h};
            quad.pivot = {quad.destination.x, quad.destination.y};
            quad.tint = tint;
            device.Draw(quad);
        }
        top -= static_cast<float>(lineStepPx_);
    }
}
