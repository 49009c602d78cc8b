#pragma once
// The FontRasterizer on SDL_ttf: one font file per family, found through fontconfig
// (SdlFontFinder) when first needed, read into memory once and opened from there once per
// pixel size (so that a new size and every glyph load read no file). A family whose font cannot
// be found or opened logs one error naming what is missing, and its text draws nothing.
// A character that the family's font lacks is drawn with the other family's font when that
// one has it (IPAGothic has no ►), on the same baseline.
// Needs no window or display.

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ui/FontRasterizer.h"

struct _TTF_Font;

// Font files to use instead of looking them up ("" : look it up through fontconfig).
struct SdlFontFiles {
    std::string latin;
    std::string japanese;
};

class SdlFontRasterizer : public FontRasterizer {
public:
    explicit SdlFontRasterizer(SdlFontFiles files = {});
    ~SdlFontRasterizer() override;
    SdlFontRasterizer(const SdlFontRasterizer&) = delete;
    SdlFontRasterizer& operator=(const SdlFontRasterizer&) = delete;

    int MeasureWidth(std::string_view utf8, FontFamily family, int pixelSize) override;
    int LineHeight(FontFamily family, int pixelSize) override;
    Image RasterizeLine(std::string_view utf8, FontFamily family, int pixelSize) override;

    // The font file used for a family ("" when it has none); looks it up if not done yet.
    std::string FontFile(FontFamily family);

private:
    struct Face {
        std::string file;
        std::vector<unsigned char> bytes;  // the file's content, read at the first opening
        bool looked = false;  // found (or failed) already
        bool failed = false;  // reported; draws nothing
    };
    // A stretch of the text drawn with one font.
    struct Run {
        _TTF_Font* font;
        std::string utf8;
    };
    // The text in runs of the font each character is drawn with (empty without a font).
    std::vector<Run> Runs(std::string_view utf8, FontFamily family, int pixelSize);
    Face& FaceOf(FontFamily family);
    _TTF_Font* Open(FontFamily family, int pixelSize);
    void Fail(FontFamily family, const std::string& why);

    Face faces_[2];
    std::map<std::pair<int, int>, _TTF_Font*> fonts_;  // (family, pixel size)
    bool ttfStarted_ = false;
};
