#include "engine/ui/FontRasterizer.h"

#include "engine/ui/Utf8.h"

namespace {

struct Installed {
    std::unique_ptr<FontRasterizer> rasterizer;
    std::uint64_t generation = 0;
};

Installed& TheRasterizer() {
    static Installed installed;
    return installed;
}

}  // namespace

FontFamily FontRasterizer::FamilyFor(std::string_view utf8) {
    return Utf8::IsLatin1(utf8) ? FontFamily::Latin : FontFamily::Japanese;
}

void FontRasterizer::Set(std::unique_ptr<FontRasterizer> rasterizer) {
    TheRasterizer().rasterizer = std::move(rasterizer);
    ++TheRasterizer().generation;
}

FontRasterizer* FontRasterizer::Get() { return TheRasterizer().rasterizer.get(); }

std::uint64_t FontRasterizer::Generation() { return TheRasterizer().generation; }
