#pragma once
// A picture that can be drawn: pixels kept in memory, uploaded by each render device when
// first drawn and again after every change (text, video frames). Shared by handle. A texture
// may be made before its pixels: they are painted when first asked for, or ahead by Paint().

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Image.h"

class Texture {
public:
    explicit Texture(Image image, std::string name = "");
    // A `width` × `height` texture whose pixels `paint` makes, once, at the first image() or
    // Paint(); it must make an image of that size.
    Texture(int width, int height, std::function<Image()> paint, std::string name = "");

    const Image& image() const;
    int width() const { return width_; }
    int height() const { return height_; }
    // Paints the pixels now if they are still to be painted.
    void Paint() const { image(); }
    bool painted() const { return !paint_; }
    const std::string& name() const { return name_; }
    // A number unique to this texture for the process.
    std::uint64_t id() const { return id_; }
    // Grows with every change of the pixels.
    std::uint64_t version() const { return version_; }
    // Replaces the pixels.
    void Update(Image image);

private:
    mutable Image image_;
    mutable std::function<Image()> paint_;  // empty once painted
    int width_ = 0;
    int height_ = 0;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using TextureHandle = std::shared_ptr<Texture>;
