#pragma once
// Where drawing goes: a window's renderer or an offscreen picture. Positions are screen
// pixels with the origin at the bottom-left corner and y up, like everything above the
// backend; a device converts to its own convention.

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
};

struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
};

// One textured quad.
struct TextureQuad {
    const Texture* texture = nullptr;
    RectI source;          // texels, origin top-left of the texture
    RectF destination;     // screen pixels, before rotation
    Vec2 pivot;            // rotation centre, screen pixels
    float rotation = 0.0f; // degrees, counter-clockwise
    bool flipX = false;
    bool flipY = false;
    Color tint;            // multiplies the texels, opacity included
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Starts a frame cleared to `clear`.
    virtual void BeginFrame(Color clear) = 0;
    // Limits drawing to a rectangle of the screen (nullptr: the whole screen).
    virtual void SetClip(const RectI* screenRect) = 0;
    virtual void Fill(const RectF& screenRect, Color color) = 0;
    virtual void Draw(const TextureQuad& quad) = 0;
    // The pixels drawn so far in this frame, rows from the top.
    virtual bool ReadPixels(Image& out) = 0;
    // Shows the frame.
    virtual void EndFrame() = 0;
};
