#pragma once
// A picture that can be drawn: pixels kept in memory, uploaded by each render device when
// first drawn and again after every change (text, video frames). Shared by handle.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"

class Texture {
public:
    explicit Texture(Image image, std::string name = "");

    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const std::string& name() const { return name_; }
    // A number unique to this texture for the process.
    std::uint64_t id() const { return id_; }
    // Grows with every change of the pixels.
    std::uint64_t version() const { return version_; }
    // Replaces the pixels.
    void Update(Image image);

private:
    Image image_;
    std::string name_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
};

using TextureHandle = std::shared_ptr<Texture>;
