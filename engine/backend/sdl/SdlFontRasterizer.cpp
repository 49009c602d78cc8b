/*
 * Measures and draws lines of text with SDL_ttf. Text is first split into runs by Runs, which
 * takes each character from the family's font or, where that lacks it, from the other family's;
 * measuring and drawing both go through these runs, so they choose the same fonts. Font files are
 * found and read on first use, and opened fonts are kept per family and pixel size until the
 * destructor. A failure marks the family as failed, which is logged once and leaves its text
 * undrawn.
 */
#include "engine/backend/sdl/SdlFontRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/backend/sdl/SdlFontFinder.h"
#include "engine/core/Log.h"
#include "engine/ui/Utf8.h"

namespace {

const char* FamilyName(FontFamily family) { return family == FontFamily::Latin ? "Latin" : "Japanese"; }

// The family's place in faces_ and the first half of the key in fonts_.
int Index(FontFamily family) { return family == FontFamily::Latin ? 0 : 1; }

// The whole file into `out`; false when it cannot be read or is empty.
bool ReadWhole(const std::string& file, std::vector<unsigned char>& out) {
    std::size_t size = 0;
    void* data = SDL_LoadFile(file.c_str(), &size);
    if (!data) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    out.assign(bytes, bytes + size);
    SDL_free(data);
    return !out.empty();
}

// White pixels whose opacity is the glyph coverage.
Image ToImage(SDL_Surface* rendered) {
    // This format puts the bytes in the order red, green, blue, alpha on any machine, so byte 3 of
    // a pixel is its coverage.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by the pitch, which may be larger than four bytes times the width.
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

FontFamily Other(FontFamily family) { return family == FontFamily::Latin ? FontFamily::Japanese : FontFamily::Latin; }

}  // namespace

// Splits the text into the longest stretches that one font can draw. If only the middle character
// of "A►B" is missing from the family's font and the other has it, three runs result: "A", "►" and
// "B". The list is empty when the family's own font cannot be opened.
std::vector<SdlFontRasterizer::Run> SdlFontRasterizer::Runs(std::string_view utf8, FontFamily family, int pixelSize) {
    std::vector<Run> runs;
    TTF_Font* own = Open(family, pixelSize);
    if (!own) return runs;
    TTF_Font* other = nullptr;
    bool otherTried = false;
    for (const Utf8::CodePoint& c : Utf8::Decode(utf8)) {
        TTF_Font* font = own;
        // Control characters below 0x20 stay with the family's font and do not start a search for
        // another.
        if (c.value >= 0x20 && !TTF_GlyphIsProvided32(own, static_cast<Uint32>(c.value))) {
            // A character the family's font lacks (IPAGothic has no ►) is taken
            // from the other family's font when that one has it.
            if (!otherTried) {
                // The other font is looked for at most once per call, and only when a character is
                // missing. If it cannot be opened, or lacks the character too, the character stays
                // with the family's font.
                otherTried = true;
                const Face& face = FaceOf(Other(family));
                if (!face.failed && !face.file.empty()) other = Open(Other(family), pixelSize);
            }
            if (other && TTF_GlyphIsProvided32(other, static_cast<Uint32>(c.value))) font = other;
        }
        if (runs.empty() || runs.back().font != font) runs.push_back({font, std::string()});
        runs.back().utf8.append(utf8.substr(c.offset, c.length));
    }
    return runs;
}

SdlFontRasterizer::SdlFontRasterizer(SdlFontFiles files) {
    faces_[Index(FontFamily::Latin)].file = std::move(files.latin);
    faces_[Index(FontFamily::Japanese)].file = std::move(files.japanese);
    // A path that was given counts as already looked up. An empty one leaves the search to the
    // first use of that family.
    for (Face& face : faces_) face.looked = !face.file.empty();
}

SdlFontRasterizer::~SdlFontRasterizer() {
    // Fonts must be closed before SDL_ttf quits. The file bytes they read from are members, which
    // are destroyed only after this body ends.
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
        // Set before the search, so a family without a font is not searched for again.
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

// Returns the cached font or opens it, and null when the family has failed. A failure at one size
// therefore stops the family at every size, even those already in the cache. The fonts belong to
// this class; callers must not close them.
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
    if (face.bytes.empty() && !ReadWhole(face.file, face.bytes)) {
        Fail(family, "cannot open the font file " + face.file + ": " + SDL_GetError());
        return nullptr;
    }
    // SDL reads straight from face.bytes without a copy, so those bytes must stay unchanged while
    // a font of this family is open. All sizes share them. The 1 below hands the source to SDL_ttf
    // to close.
    SDL_RWops* source = SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
    TTF_Font* font = source ? TTF_OpenFontRW(source, 1, pixelSize) : nullptr;
    if (!font) {
        Fail(family, "cannot open the font file " + face.file + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[key] = font;
    return font;
}

// Adds up the widths of the runs; one that cannot be measured adds nothing.
int SdlFontRasterizer::MeasureWidth(std::string_view utf8, FontFamily family, int pixelSize) {
    if (utf8.empty()) return 0;
    int total = 0;
    for (const Run& run : Runs(utf8, family, pixelSize)) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(run.font, run.utf8.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

int SdlFontRasterizer::LineHeight(FontFamily family, int pixelSize) {
    TTF_Font* font = Open(family, pixelSize);
    return font ? TTF_FontLineSkip(font) : 0;
}

Image SdlFontRasterizer::RasterizeLine(std::string_view utf8, FontFamily family, int pixelSize) {
    TTF_Font* own = Open(family, pixelSize);
    if (!own || utf8.empty()) return {};
    const std::vector<Run> runs = Runs(utf8, family, pixelSize);
    // The common case of a single font needs no joining.
    if (runs.size() == 1 && runs[0].font == own) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(own, runs[0].utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return {};
        Image image = ToImage(rendered);
        SDL_FreeSurface(rendered);
        return image;
    }
    // Runs of two fonts on one baseline: as tall as the family's font, or taller where the
    // other font reaches higher or lower.
    int ascent = TTF_FontAscent(own);
    // SDL_ttf gives the descent as a negative number, so -5 becomes 5 pixels below the baseline.
    int descent = -TTF_FontDescent(own);
    for (const Run& run : runs) {
        ascent = std::max(ascent, TTF_FontAscent(run.font));
        descent = std::max(descent, -TTF_FontDescent(run.font));
    }
    std::vector<std::pair<Image, int>> pieces;  // picture, its top below the line's top
    int width = 0;
    for (const Run& run : runs) {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(run.font, run.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) continue;
        // Lowers each piece so that the baselines meet: with a line ascent of 20, a font whose
        // ascent is 15 starts 5 pixels down. A run that does not render is left out and takes no
        // width.
        pieces.emplace_back(ToImage(rendered), ascent - TTF_FontAscent(run.font));
        SDL_FreeSurface(rendered);
        width += pieces.back().first.width;
    }
    int height = std::max(1, ascent + descent);
    // A rendered piece may be taller than its font's metrics say, so the line grows to hold it
    // uncut.
    for (const auto& [piece, top] : pieces) height = std::max(height, top + piece.height);
    Image line(width, height);
    int x = 0;
    for (const auto& [piece, top] : pieces) {
        line.Blit(piece, x, top);
        x += piece.width;
    }
    return line;
}
