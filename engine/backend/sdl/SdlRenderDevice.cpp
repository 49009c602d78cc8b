/*
 * Draws filled rectangles and textured quads through an SDL_Renderer. Callers measure y upwards
 * from the bottom edge and SDL downwards from the top, so each rectangle is flipped using the
 * output height. Draw fetches its SDL texture from a cache keyed by texture id, which Upload
 * refreshes when the version differs. BeginFrame advances the frame counter that stamps cache use,
 * and EndFrame presents and now and then sweeps out stale entries.
 */
#include "engine/backend/sdl/SdlRenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

// Both the interval between sweeps and the age an entry must exceed. A texture last used in frame
// 10 survives the sweep at 600 (age 590) and goes at 1200.
constexpr std::uint64_t kReleaseAfterFrames = 600;

// Clamps before converting, as a float outside the byte range has no defined conversion. Adding
// 0.5 rounds to nearest: 0.5 gives 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer) {}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height, std::string& error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        error = std::string("offscreen drawing is not available: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    auto device = std::make_unique<SdlRenderDevice>(renderer);
    // A set surface_ also marks the renderer as owned, which the destructor relies on.
    device->surface_ = surface;
    return device;
}

// Textures go first, since destroying a renderer frees its textures too, and the surface last,
// since the software renderer draws into it. A window's renderer must still exist here.
SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, entry] : textures_) SDL_DestroyTexture(entry.texture);
    if (surface_) {
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
}

int SdlRenderDevice::Width() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::Height() const {
    int w = 0;
    int h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderDevice::BeginFrame(Color clear) {
    ++frame_;
    // A clip left from the previous frame would otherwise cut off this one's drawing.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::SetClip(const RectI* r) {
    if (!r) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // With an output 600 high, a clip at y 100 with height 50 starts at 600 - 150 = 450 in SDL's
    // coordinates.
    const SDL_Rect clip{r->x, Height() - (r->y + r->h), r->w, r->h};
    SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderDevice::Fill(const RectF& r, Color c) {
    SDL_SetRenderDrawBlendMode(renderer_, c.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const SDL_FRect rect{r.x, static_cast<float>(Height()) - (r.y + r.h), r.w, r.h};
    SDL_RenderFillRectF(renderer_, &rect);
}

SdlRenderDevice::Uploaded* SdlRenderDevice::Upload(const Texture& texture) {
    Uploaded& entry = textures_[texture.id()];
    // Stamped before the version check, so that unchanged textures also count as used and escape
    // the sweep.
    entry.lastUsedFrame = frame_;
    if (entry.texture && entry.version == texture.version()) return &entry;
    int w = 0;
    int h = 0;
    if (entry.texture) SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
    // A texture of the same size is reused and just gets new pixels. A failed creation leaves the
    // entry empty, so the next draw tries again.
    if (!entry.texture || w != texture.width() || h != texture.height()) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
        entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          std::max(1, texture.width()), std::max(1, texture.height()));
        if (!entry.texture) return nullptr;
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeNearest);
    }
    if (texture.width() > 0 && texture.height() > 0) {
        SDL_UpdateTexture(entry.texture, nullptr, texture.image().rgba.data(), texture.width() * 4);
    }
    entry.version = texture.version();
    const auto& rgba = texture.image().rgba;
    entry.opaque = true;
    // Looks at the alpha bytes alone and stops at the first below 255. Doing this once per upload
    // spares Draw the scan.
    for (std::size_t i = 3; i < rgba.size() && entry.opaque; i += 4) entry.opaque = rgba[i] == 255;
    return &entry;
}

void SdlRenderDevice::Draw(const TextureQuad& q) {
    if (!q.texture || q.destination.w <= 0 || q.destination.h <= 0) return;
    const Uploaded* uploaded = Upload(*q.texture);
    if (!uploaded) return;
    SDL_Texture* texture = uploaded->texture;
    const bool blend = !uploaded->opaque || q.tint.a < 1.0f;
    // Blend mode and tint stay set on an SDL texture, which several quads may share, so they are
    // set again for each draw.
    SDL_SetTextureBlendMode(texture, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, ToByte(q.tint.r), ToByte(q.tint.g), ToByte(q.tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(q.tint.a));
    const float top = static_cast<float>(Height()) - (q.destination.y + q.destination.h);
    const SDL_Rect src{q.source.x, q.source.y, q.source.w, q.source.h};
    const SDL_FRect dst{q.destination.x, top, q.destination.w, q.destination.h};
    // SDL wants the pivot relative to the rectangle's top left corner. With height 600, a
    // destination at y 100 and 50 high has top 450; a pivot at y 125 gives 475 - 450 = 25, its
    // middle.
    const SDL_FPoint centre{q.pivot.x - q.destination.x, (static_cast<float>(Height()) - q.pivot.y) - top};
    const int flip = (q.flipX ? SDL_FLIP_HORIZONTAL : 0) | (q.flipY ? SDL_FLIP_VERTICAL : 0);
    // SDL turns clockwise for positive angles, so the sign change makes a positive rotation
    // counterclockwise.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -q.rotation, &centre, static_cast<SDL_RendererFlip>(flip));
}

// Call it before EndFrame, as the back buffer's content is not dependable after presenting. The
// clip stays off afterwards.
bool SdlRenderDevice::ReadPixels(Image& out) {
    out = Image(Width(), Height());
    SDL_RenderSetClipRect(renderer_, nullptr);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, out.rgba.data(), out.width * 4) == 0;
}

void SdlRenderDevice::EndFrame() {
    SDL_RenderPresent(renderer_);
    if (frame_ % kReleaseAfterFrames == 0) ReleaseUnused();
}

void SdlRenderDevice::ReleaseUnused() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsedFrame > kReleaseAfterFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}
