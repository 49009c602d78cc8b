#include "engine/backend/sdl/SdlFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/backend/sdl/SdlFontFinder.h"
#include "engine/core/Log.h"

namespace {

const char* FamilyName(FontFamily family) { return family == FontFamily::Latin ? "Latin" : "Japanese"; }

int Index(FontFamily family) { return family == FontFamily::Latin ? 0 : 1; }

// White pixels whose opacity is the glyph coverage.
Image ToImage(SDL_Surface* rendered) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            std::uint8_t* p = image.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = row[x * 4 + 3];
        }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace

SdlFontRasterizer::SdlFontRasterizer(SdlFontFiles files) {
    faces_[Index(FontFamily::Latin)].file = std::move(files.latin);
    faces_[Index(FontFamily::Japanese)].file = std::move(files.japanese);
    for (Face& face : faces_) face.looked = !face.file.empty();
}

SdlFontRasterizer::~SdlFontRasterizer() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (ttfStarted_) TTF_Quit();
}

void SdlFontRasterizer::Fail(FontFamily family, const std::string& why) {
    Face& face = faces_[Index(family)];
    if (face.failed) return;
    face.failed = true;
    Log::Error(std::string("Text: ") + why + "; " + FamilyName(family) + " text is not drawn.");
}

SdlFontRasterizer::Face& SdlFontRasterizer::FaceOf(FontFamily family) {
    Face& face = faces_[Index(family)];
    if (!face.looked) {
        face.looked = true;
        std::string wanted;
        face.file = SdlFontFinder::Find(family, wanted);
        if (face.file.empty()) Fail(family, "no " + std::string(FamilyName(family)) + " font found through fontconfig (looked for " + wanted + ")");
    }
    return face;
}

std::string SdlFontRasterizer::FontFile(FontFamily family) {
    const Face& face = FaceOf(family);
    return face.failed ? "" : face.file;
}

TTF_Font* SdlFontRasterizer::Open(FontFamily family, int pixelSize) {
    if (pixelSize <= 0) return nullptr;
    Face& face = FaceOf(family);
    if (face.failed) return nullptr;
    const auto key = std::make_pair(Index(family), pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (!ttfStarted_) {
        if (TTF_Init() != 0) {
            Fail(family, std::string("SDL_ttf cannot start: ") + TTF_GetError());
            return nullptr;
        }
        ttfStarted_ = true;
    }
    TTF_Font* font = TTF_OpenFont(face.file.c_str(), pixelSize);
    if (!font) {
        Fail(family, "cannot open the font file " + face.file + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

int SdlFontRasterizer::MeasureWidth(std::string_view utf8, FontFamily family, int pixelSize) {
    TTF_Font* font = Open(family, pixelSize);
    int w = 0;
    int h = 0;
    if (!font || utf8.empty() || TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h) != 0) return 0;
    return w;
}

int SdlFontRasterizer::LineHeight(FontFamily family, int pixelSize) {
    TTF_Font* font = Open(family, pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

Image SdlFontRasterizer::RasterizeLine(std::string_view utf8, FontFamily family, int pixelSize) {
    TTF_Font* font = Open(family, pixelSize);
    if (!font || utf8.empty()) return {};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!rendered) return {};
    Image image = ToImage(rendered);
    SDL_FreeSurface(rendered);
    return image;
}
