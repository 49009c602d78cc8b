/*
 * Holds pixels that are either given at once or painted on first access, with paint_ being
 * non-empty as the sign that painting is still due.
 */
#include "engine/render/Texture.h"

#include <cassert>

namespace {
std::uint64_t NextTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Texture::Texture(Image image, std::string name)
    : image_(std::move(image)), width_(image_.width), height_(image_.height), name_(std::move(name)), id_(NextTextureId()) {}

Texture::Texture(int width, int height, std::function<Image()> paint, std::string name)
    : paint_(std::move(paint)), width_(width), height_(height), name_(std::move(name)), id_(NextTextureId()) {}

const Image& Texture::image() const {
    if (paint_) {
        // Emptied before the call, so the painter runs once even if it asks for this image itself.
        const std::function<Image()> paint = std::move(paint_);
        paint_ = nullptr;
        image_ = paint();
        assert(image_.width == width_ && image_.height == height_ && "a texture painted to another size");
    }
    return image_;
}

void Texture::Update(Image image) {
    // Drops a pending painter, which would otherwise overwrite the new pixels later.
    paint_ = nullptr;
    image_ = std::move(image);
    width_ = image_.width;
    height_ = image_.height;
    ++version_;
}
