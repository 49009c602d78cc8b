#include "engine/render/Texture.h"

namespace {
std::uint64_t NextTextureId() {
    static std::uint64_t next = 0;
    return ++next;
}
}  // namespace

Texture::Texture(Image image, std::string name) : image_(std::move(image)), name_(std::move(name)), id_(NextTextureId()) {}

void Texture::Update(Image image) {
    image_ = std::move(image);
    ++version_;
}
