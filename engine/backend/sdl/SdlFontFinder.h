#pragma once
// Finds font files through fontconfig: DejaVu Sans (or another font that covers Latin) for
// Latin text, IPAGothic (or any font for the language "ja") for Japanese.

#include <string>

#include "engine/ui/FontRasterizer.h"

class SdlFontFinder {
public:
    // The file of a font for `family`, or "" when there is none; then `wanted` says what was
    // looked for (for the error message).
    static std::string Find(FontFamily family, std::string& wanted);
};
