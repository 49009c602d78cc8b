#include "engine/ui/UiImage.h"

#include <algorithm>
#include <cmath>

int UiSlice::TexelPx(float unitPx) const { return std::max(1, static_cast<int>(std::lround(texelSize * unitPx))); }

void UiImage::DrawGraphic(RenderDevice& device, const RectF& screenRect, float unitPx, Color tint) {
    if (!sprite || !sprite->texture) {
        device.Fill(screenRect, tint);
        return;
    }
    if (slice.on()) {
        DrawSliced(device, screenRect, unitPx, tint);
        return;
    }
    TextureQuad quad;
    quad.texture = sprite->texture.get();
    quad.source = sprite->rect;
    quad.destination = screenRect;
    quad.pivot = {screenRect.x, screenRect.y};
    quad.tint = tint;
    device.Draw(quad);
}

namespace {

// Two borders of `a` and `b` pixels in a length of `length`: kept, or shrunk in proportion
// (whole pixels) when they do not fit.
void FitBorders(float length, float& a, float& b) {
    if (a + b <= length || a + b <= 0.0f) return;
    const float k = length / (a + b);
    a = std::floor(a * k);
    b = length - a;
}

}  // namespace

void UiImage::DrawSliced(RenderDevice& device, const RectF& r, float unitPx, Color tint) const {
    const RectI& src = sprite->rect;
    const int left = std::clamp(slice.left, 0, src.w);
    const int right = std::clamp(slice.right, 0, src.w - left);
    const int top = std::clamp(slice.top, 0, src.h);
    const int bottom = std::clamp(slice.bottom, 0, src.h - top);
    const float px = static_cast<float>(slice.TexelPx(unitPx));
    float l = static_cast<float>(left) * px;
    float rr = static_cast<float>(right) * px;
    float t = static_cast<float>(top) * px;
    float b = static_cast<float>(bottom) * px;
    FitBorders(r.w, l, rr);
    FitBorders(r.h, b, t);
    // Columns and rows: source texels (x from the left, y from the top) and screen pixels
    // (x from the left, y from the bottom).
    const int sx[4] = {src.x, src.x + left, src.x + src.w - right, src.x + src.w};
    const float dx[4] = {r.x, r.x + l, r.x + r.w - rr, r.x + r.w};
    const int sy[4] = {src.y, src.y + top, src.y + src.h - bottom, src.y + src.h};     // top down
    const float dy[4] = {r.y + r.h, r.y + r.h - t, r.y + b, r.y};                        // top down
    TextureQuad quad;
    quad.texture = sprite->texture.get();
    quad.tint = tint;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            quad.source = {sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
            quad.destination = {dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
            if (quad.source.w <= 0 || quad.source.h <= 0 || quad.destination.w <= 0 || quad.destination.h <= 0) continue;
            quad.pivot = {quad.destination.x, quad.destination.y};
            device.Draw(quad);
        }
    }
}
