#pragma once
// A render device on SDL_Renderer: a window's renderer, or a software renderer drawing into
// a picture in memory (offscreen, needs no display). Textures are uploaded on first use and
// after every change, scaled without blur; those unused for a while are released.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

class SdlRenderDevice : public RenderDevice {
public:
    // Draws with a window's renderer (not owned).
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    // A software renderer on a picture of w x h pixels; nullptr (and `error`) on failure.
    static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height, std::string& error);
    ~SdlRenderDevice() override;

    int Width() const override;
    int Height() const override;
    void BeginFrame(Color clear) override;
    void SetClip(const RectI* screenRect) override;
    void Fill(const RectF& screenRect, Color color) override;
    void Draw(const TextureQuad& quad) override;
    bool ReadPixels(Image& out) override;
    void EndFrame() override;

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        std::uint64_t lastUsedFrame = 0;
        bool opaque = false;  // every texel fully opaque: drawn without blending
    };
    Uploaded* Upload(const Texture& texture);
    void ReleaseUnused();

    SDL_Renderer* renderer_;
    SDL_Surface* surface_ = nullptr;  // offscreen only (then the renderer is owned too)
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    std::uint64_t frame_ = 0;
};
