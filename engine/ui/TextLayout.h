#pragma once
// Line breaking for labels: splits UTF-8 text into lines that fit a width.
//
// Rules: a line feed always ends a line. Latin text breaks after spaces, and the spaces at a
// break are dropped. Japanese (kana, kanji, full-width forms) breaks between any two
// characters, except that closing punctuation and small kana (、。」）！？ー ゃ っ ...) never
// start a line and opening brackets (「（ ...) never end one. A word wider than the whole width
// is broken wherever it has to be, so every line fits (a line holds at least one character).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TextLayout {
public:
    // Width of a piece of text on one line, in any unit (pixels for the real font).
    using Measure = std::function<float(std::string_view utf8)>;

    // The lines of `utf8`, each no wider than `maxWidth` as `measure` counts it.
    // `maxWidth` <= 0: no wrapping, only line feeds break.
    static std::vector<std::string> BreakLines(std::string_view utf8, float maxWidth, const Measure& measure);
};
