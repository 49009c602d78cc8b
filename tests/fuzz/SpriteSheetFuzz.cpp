// Sprite sheets on any text: a sheet parses into frames laid side by side in one texture of
// at most 4096 x 4096 texels, each inside it, with ppu and pivot in their ranges, or it is
// refused with "line N: reason".

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/SpriteSheet.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const std::optional<SpriteSheet> sheet = SpriteSheet::Parse(text, "fuzz", error);
    if (!sheet) {
        FUZZ_CHECK(error.rfind("line ", 0) == 0);
        return 0;
    }
    const TextureHandle& texture = sheet->texture();
    FUZZ_CHECK(texture && texture->width() > 0 && texture->height() > 0);
    FUZZ_CHECK(texture->width() <= 4096 && texture->height() <= 4096);
    FUZZ_CHECK(texture->image().rgba.size() ==
               static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()) * 4);
    FUZZ_CHECK(!sheet->FrameNames().empty());
    for (const std::string& name : sheet->FrameNames()) {
        const SpriteHandle frame = sheet->Frame(name);
        FUZZ_CHECK(frame && frame->texture == texture);
        const RectI& r = frame->rect;
        FUZZ_CHECK(r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0);
        FUZZ_CHECK(r.x + r.w <= texture->width() && r.y + r.h <= texture->height());
        FUZZ_CHECK(frame->pixelsPerUnit >= 1 && frame->pixelsPerUnit <= 1024);
        FUZZ_CHECK(std::fabs(frame->pivot.x) <= 4 && std::fabs(frame->pivot.y) <= 4);
        const Vec2 size = frame->WorldSize();
        FUZZ_CHECK(std::isfinite(size.x) && std::isfinite(size.y));
        sheet->Sequence(name);
    }
    return 0;
}
