/*
 * Turns a label's string into lines, gives each line a texture and draws the textures as quads.
 * All layout is cached under a key built by KeyFor: Refresh returns at once while the key is
 * unchanged, and otherwise runs Plan for the breaks and size, then RasterizeNext until no line is
 * left. Prepare runs the same two stages ahead of time, one step per call, into a second layout
 * that Refresh takes over when its key matches. Drawing under a scale reuses the layout made for
 * scale 1 and stretches the quads.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLayout.h"

namespace {

// The flag lives in the engine context, so the error is logged once per context, not once per
// label or frame.
void ReportNoRasterizerOnce() {
    bool& reported = EngineContext::Current().noFontReported;
    if (reported) return;
    reported = true;
    Log::Error("Text: no font rasteriser is installed (FontRasterizer::Set); text is not drawn.");
}

// Where the top of the text block lies, screen pixels.
float BlockTop(const RectF& rect, VerticalAlign align, float blockHeight) {
    // Screen y grows upwards here. In a rectangle with y 100 and height 60, a block 40 high in the
    // middle starts at 100 + 0.5 * (60 + 40) = 150, which leaves 10 pixels above and below.
    switch (align) {
        case VerticalAlign::Top: return rect.y + rect.h;
        case VerticalAlign::Middle: return rect.y + 0.5f * (rect.h + blockHeight);
        case VerticalAlign::Bottom: return rect.y + blockHeight;
    }
    return rect.y + rect.h;
}

// The left edge of the glyphs alone, without outline padding. A centred line wider than the
// rectangle overhangs both sides equally.
float LineLeft(const RectF& rect, HorizontalAlign align, float width) {
    switch (align) {
        case HorizontalAlign::Left: return rect.x;
        case HorizontalAlign::Center: return rect.x + 0.5f * (rect.w - width);
        case HorizontalAlign::Right: return rect.x + rect.w - width;
    }
    return rect.x;
}

}  // namespace

Text::LayoutKey Text::KeyFor(const std::string& utf8, const RectF& screenRect, float unitPx) const {
    LayoutKey key;
    key.text = utf8;
    key.fontSize = fontSize;
    key.lineSpacing = lineSpacing;
    // The small addition keeps a width such as 199.9995 at 200 instead of dropping a pixel. The
    // minimum is 1 because 0 means no wrapping.
    key.wrapPx = wrap ? std::max(1, static_cast<int>(std::floor(screenRect.w + 1e-3f))) : 0;
    // Without fitting the three fit fields stay 0, so a change of the rectangle's height alone
    // does not cause a new layout.
    const bool fitting = minFontSize > 0 && minFontSize < fontSize;
    if (fitting) {
        key.fitHeightPx = std::max(1, static_cast<int>(std::floor(screenRect.h + 1e-3f)));
        key.fitWidthPx = std::max(1, static_cast<int>(std::floor(screenRect.w + 1e-3f)));
        key.minFontSize = minFontSize;
    }
    key.outlineWidth = outlineWidth;
    // The colour only counts while there is an outline; otherwise changing it would rasterise the
    // same picture again.
    key.outlineColor = outlineWidth > 0 ? outlineColor : Color();
    key.unitPx = unitPx;
    key.rasterizer = FontRasterizer::Generation();
    return key;
}

void Text::Refresh(const RectF& screenRect, float unitPx) {
    LayoutKey key = KeyFor(text, screenRect, unitPx);
    if (laidOut_ && key == key_) return;
    Layout layout;
    // The prepared layout may be only partly rasterised; the loop below finishes it. One with a
    // different key is left in place for a later string.
    if (hasPrepared_ && key == preparedKey_) {
        layout = std::move(prepared_);
        hasPrepared_ = false;
    } else {
        layout = Plan(key);
    }
    // The work happens in the condition: each call does one step and returns false once every line
    // is dealt with.
    while (RasterizeNext(key, layout)) {
    }
    lines_ = std::move(layout.lines);
    lineStepPx_ = layout.lineStepPx;
    fontPx_ = layout.fontPx;
    key_ = std::move(key);
    laidOut_ = true;
}

bool Text::Prepare(const std::string& next) {
    if (!FontRasterizer::Get()) return false;  // nothing to lay out with; the draw says so
    RectF rect;
    float unitPx = 0;
    // The key must come from the rest frame, as in a scaled draw, or the prepared layout would not
    // match when the string is shown.
    RestFrame(rect, unitPx);
    LayoutKey key = KeyFor(next, rect, unitPx);
    if (laidOut_ && key == key_) return false;
    if (hasPrepared_ && key == preparedKey_) return RasterizeNext(preparedKey_, prepared_);
    // Only one layout is kept ahead, so preparing another string or another setting discards the
    // earlier one, finished or not.
    prepared_ = Plan(key);
    preparedKey_ = std::move(key);
    hasPrepared_ = true;
    RasterizeNext(preparedKey_, prepared_);
    return true;
}

bool Text::PrepareOneUnder(GameObject& root) { return PrepareOneUnder(root, nullptr); }

// Depth first, a label before its children. The search stops at the first label that did a step,
// so one call costs at most one step of work.
bool Text::PrepareOneUnder(GameObject& root, const GameObject* skip) {
    if (&root == skip) return false;
    if (auto* label = root.GetComponent<Text>(); label && !label->text.empty() && label->Prepare(label->text)) return true;
    for (const auto& child : root.children()) {
        if (PrepareOneUnder(*child, skip)) return true;
    }
    return false;
}

Text::Layout Text::Plan(const LayoutKey& key) {
    Layout out;
    FontRasterizer* fonts = FontRasterizer::Get();
    if (!fonts) {
        ReportNoRasterizerOnce();
        return out;
    }
    // The family is chosen from the whole text, so that all its lines share one font;
    // RasterizeNext picks it from the same string.
    const FontFamily family = FontRasterizer::FamilyFor(key.text);
    // Breaks the text at size `px`, replacing `lines`, and returns the line step in whole pixels:
    // a line height of 30 with a spacing of 1.2 gives 36.
    const auto layOut = [&](int px, std::vector<std::string>& lines) {
        const auto measure = [&](std::string_view piece) { return static_cast<float>(fonts->MeasureWidth(piece, family, px)); };
        lines = TextLayout::BreakLines(key.text, static_cast<float>(key.wrapPx), measure);
        const int step = static_cast<int>(std::lround(fonts->LineHeight(family, px) * key.lineSpacing));
        return step;
    };
    const int fullPx = std::max(1, static_cast<int>(std::lround(key.fontSize * key.unitPx)));
    int px = fullPx;
    std::vector<std::string> lines;
    out.lineStepPx = layOut(px, lines);
    if (key.fitHeightPx > 0) {
        const auto fits = [&](int size, const std::vector<std::string>& laid, int step) {
            // The last line needs only the font's own height, not the spacing below it.
            const int lineHeight = fonts->LineHeight(family, size);
            // Three lines with a step of 36 and a line height of 30 need 36 * 2 + 30 = 102 pixels.
            // The product is taken in long long so that many lines cannot overflow an int.
            const long long height = laid.empty() ? 0 : static_cast<long long>(step) * static_cast<long long>(laid.size() - 1) + lineHeight;
            if (height > key.fitHeightPx) return false;
            for (const std::string& line : laid) {
                if (fonts->MeasureWidth(line, family, size) > key.fitWidthPx) return false;
            }
            if (family != FontFamily::Latin) return true;
            // A Latin word wider than the whole width would have been broken inside.
            std::size_t from = 0;
            // Measures each run between spaces and line feeds whole, since the broken lines
            // themselves always look narrow enough.
            while (from < key.text.size()) {
                std::size_t to = key.text.find_first_of(" \n", from);
                if (to == std::string::npos) to = key.text.size();
                if (to > from && fonts->MeasureWidth(std::string_view(key.text).substr(from, to - from), family, size) > key.fitWidthPx) {
                    return false;
                }
                from = to + 1;
            }
            return true;
        };
        // Rounded like the full size and capped by it, so the search range never turns upside
        // down.
        const int minPx = std::min(fullPx, std::max(1, static_cast<int>(std::lround(key.minFontSize * key.unitPx))));
        if (!fits(px, lines, out.lineStepPx)) {
            // The largest size that fits, between the smallest and the full one (the smallest
            // when none does).
            int low = minPx;
            int high = fullPx - 1;
            int best = minPx;
            // Binary search, which relies on smaller sizes fitting whenever a larger one does.
            // With 12 to 23 left to try and 18 the largest that fits, it tests 17, 20, 18 and 19.
            // When the smallest size equals the full one, the loop does not run.
            while (low <= high) {
                const int mid = (low + high) / 2;
                std::vector<std::string> trial;
                const int step = layOut(mid, trial);
                if (fits(mid, trial, step)) {
                    best = mid;
                    low = mid + 1;
                } else {
                    high = mid - 1;
                }
            }
            px = best;
            // The last size tried need not be the best one, so the lines are broken again at the
            // chosen size.
            out.lineStepPx = layOut(px, lines);
        }
    }
    out.fontPx = px;
    for (std::string& utf8 : lines) {
        TextLine line;
        line.utf8 = std::move(utf8);
        out.lines.push_back(std::move(line));
    }
    return out;
}

bool Text::RasterizeNext(const LayoutKey& key, Layout& layout) {
    if (layout.rasterized >= layout.lines.size()) return false;
    TextLine& line = layout.lines[layout.rasterized];
    FontRasterizer* fonts = FontRasterizer::Get();
    // An empty line counts as done without a texture; it stays in the list so that DrawLines still
    // leaves its row blank.
    if (!fonts || line.utf8.empty()) {
        ++layout.rasterized;
        return true;
    }
    // A thin outline still gets one pixel: 0.3 units at 1 pixel per unit rounds to 0 and is raised
    // to 1.
    const int pad = key.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(key.outlineWidth * key.unitPx))) : 0;
    if (!layout.outlining) {
        Image glyphs = fonts->RasterizeLine(line.utf8, FontRasterizer::FamilyFor(key.text), layout.fontPx);
        line.widthPx = glyphs.width;
        if (pad == 0 || glyphs.width <= 0 || glyphs.height <= 0) {
            FinishLine(line, std::move(glyphs));
            ++layout.rasterized;
            return true;
        }
        // A large outlined line would take a slow phone's whole frame: its outline is steps of
        // its own, a band of rows each.
        line.padPx = pad;
        // `rasterized` is not advanced here, so the next call comes back to this line and works on
        // its outline.
        layout.outlining.emplace(std::move(glyphs), pad, key.outlineColor);
        return true;
    }
    // The band is measured in rows of the padded picture: glyphs 394 wide with a pad of 3 make 400
    // pixels a row, so 30 rows a step. A very wide line still gets one row, so the work moves on.
    const int width = std::max(1, line.widthPx + 2 * pad);
    if (layout.outlining->Step(std::max(1, kOutlinePixelsPerStep / width)) && !layout.outlining->Done()) return true;
    FinishLine(line, layout.outlining->Take());
    // Must be cleared before moving on, or the next line would be taken for one whose glyphs are
    // already drawn.
    layout.outlining.reset();
    ++layout.rasterized;
    return true;
}

void Text::FinishLine(TextLine& line, Image picture) {
    if (picture.width > 0 && picture.height > 0) line.texture = std::make_shared<Texture>(std::move(picture), "text");
}

void Text::RestFrame(RectF& screenRect, float& unitPx) const {
    const Vec2 screen = Canvas::CurrentScreen();
    const RectTransform* rt = rectTransform();
    CanvasPlacement placed = rt ? rt->Placement(screen) : Canvas::RootPlacement(screen);
    // Drops the combined scale, the parents' included, so the rectangle stays the same while a
    // scale is animated.
    placed.scale = {1, 1};
    screenRect = Graphic::SnapToPixels(Canvas::CanvasToScreen(placed.CanvasRect(), screen));
    unitPx = Canvas::ScaleFor(screen);
}

void Text::RefreshForCurrentScreen() {
    RectF rect;
    float unitPx = 0;
    RestFrame(rect, unitPx);
    Refresh(rect, unitPx);
}

// Can lay out and rasterise on the spot. The reference shows the label's own list, which a later
// refresh replaces.
const std::vector<TextLine>& Text::Lines() {
    RefreshForCurrentScreen();
    return lines_;
}

int Text::lineStepPx() {
    RefreshForCurrentScreen();
    return lineStepPx_;
}

int Text::fontPx() {
    RefreshForCurrentScreen();
    return fontPx_;
}

void Text::DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) {
    const float restPx = Canvas::ScaleFor({static_cast<float>(device.Width()), static_cast<float>(device.Height())});
    // The label's own and its parents' scale together: 3 pixels per unit where the screen alone
    // gives 2 is a scale of 1.5.
    const float scale = restPx > 0 ? unitPx / restPx : 1.0f;
    // Exactly 1 when every scale above is: a sway passing through 1 keeps its scale-1 layout.
    if (scale == 1.0f) {
        Refresh(screenRect, unitPx);
        DrawLines(device, screenRect, screenRect, tint);
        return;
    }
    if (scale < 1e-4f || screenRect.w <= 0 || screenRect.h <= 0) return;
    RectF rest;
    float px = 0;
    RestFrame(rest, px);
    // The rest frame does not depend on the scale, so the key holds from frame to frame and only
    // the quads change.
    Refresh(rest, px);
    DrawLines(device, rest, screenRect, tint);
}

void Text::DrawLines(RenderDevice& device, const RectF& laidIn, const RectF& drawnIn, Color tint) const {
    const float sx = laidIn.w > 0 ? drawnIn.w / laidIn.w : 1.0f;
    const float sy = laidIn.h > 0 ? drawnIn.h / laidIn.h : 1.0f;
    const bool scaled = drawnIn.x != laidIn.x || drawnIn.y != laidIn.y || sx != 1.0f || sy != 1.0f;
    // Every line counts with a full step, blank ones and the last one included.
    const float blockHeight = static_cast<float>(lineStepPx_) * static_cast<float>(lines_.size());
    float top = BlockTop(laidIn, verticalAlign, blockHeight);
    for (const TextLine& line : lines_) {
        if (line.texture) {
            const float w = static_cast<float>(line.texture->width());
            const float h = static_cast<float>(line.texture->height());
            const float pad = static_cast<float>(line.padPx);
            TextureQuad quad;
            quad.texture = line.texture.get();
            quad.source = {0, 0, line.texture->width(), line.texture->height()};
            // Whole pixels, so that glyphs are copied texel for texel; the outline reaches
            // `pad` beyond the glyphs' box on every side.
            const float left = std::round(LineLeft(laidIn, horizontalAlign, static_cast<float>(line.widthPx))) - pad;
            // The destination's y is its bottom edge. With the line's top at 150, a pad of 2 and a
            // picture 34 high, it spans 118 to 152, so the outline rises 2 above the line.
            quad.destination = {left, std::round(top) + pad - h, w, h};
            if (scaled) {
                // Offsets are scaled from the rectangle's corner: 10 pixels in from the left at a
                // scale of 1.5 becomes 15.
                quad.destination = {drawnIn.x + (quad.destination.x - laidIn.x) * sx, drawnIn.y + (quad.destination.y - laidIn.y) * sy,
                                    w * sx, h * sy};
            }
            quad.pivot = {quad.destination.x, quad.destination.y};
            quad.tint = tint;
            device.Draw(quad);
        }
        top -= static_cast<float>(lineStepPx_);
    }
}
