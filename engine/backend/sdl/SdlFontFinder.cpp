#include "engine/backend/sdl/SdlFontFinder.h"

#ifdef __EMSCRIPTEN__

#include <filesystem>

// The browser has no font service: the page packs the two fonts (cut down to the characters
// the game's texts use) as /fonts/latin.ttf and /fonts/japanese.ttf.
std::string SdlFontFinder::Find(FontFamily family, std::string& wanted) {
    const char* file = family == FontFamily::Latin ? "/fonts/latin.ttf" : "/fonts/japanese.ttf";
    wanted = std::string("the packed font ") + file;
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : "";
}

#else

#include <fontconfig/fontconfig.h>

#include <initializer_list>

namespace {

struct Wish {
    const char* pattern;                  // fontconfig pattern
    std::initializer_list<FcChar32> must;  // characters the font must have
    const char* description;
};

// Characters that prove the font can draw the family's text.
const Wish& WishFor(FontFamily family) {
    static const Wish latin{"DejaVu Sans", {U'A', U'z', U'0', U'\u00e9'}, "DejaVu Sans or another font with Latin letters"};
    static const Wish japanese{"IPAGothic:lang=ja", {U'\u3042', U'\u30a2', U'\u9589', U'\u3002'},
                               "IPAGothic or another font for the language ja"};
    return family == FontFamily::Latin ? latin : japanese;
}

bool Covers(FcPattern* font, const Wish& wish) {
    FcCharSet* chars = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &chars) != FcResultMatch || !chars) return false;
    for (FcChar32 c : wish.must) {
        if (!FcCharSetHasChar(chars, c)) return false;
    }
    return true;
}

std::string FileOf(FcPattern* font) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return "";
    return reinterpret_cast<const char*>(file);
}

}  // namespace

std::string SdlFontFinder::Find(FontFamily family, std::string& wanted) {
    const Wish& wish = WishFor(family);
    wanted = wish.description;
    // A configuration of our own, dropped afterwards: nothing of fontconfig stays behind.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return "";
    std::string file;
    if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(wish.pattern))) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        // fontconfig always offers something; take it only if it can draw the family's text.
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            if (Covers(match, wish)) file = FileOf(match);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}

#endif
