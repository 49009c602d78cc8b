#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/Utf8.h"

namespace {

using CodePoints = std::vector<Utf8::CodePoint>;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

// Kana, kanji and full-width forms: a line may break between any two of them.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || c >= 0x20000;
}

// Characters that must not start a line: closing punctuation, prolonged sound mark, small kana.
bool NeverStartsLine(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"、。，．・：；？！゛゜ヽヾゝゞ々ーｰ〜～…‥）］｝」』】〕〉》〙〗〟’”｠»｡｣､･ﾞﾟ"
        U"ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ!?,.:;%)]}";
    return kClosing.find(c) != std::u32string_view::npos;
}

// Characters that must not end a line: opening brackets.
bool NeverEndsLine(char32_t c) {
    static constexpr std::u32string_view kOpening = U"（［｛「『【〔〈《〘〖〝‘“｟«｢([{";
    return kOpening.find(c) != std::u32string_view::npos;
}

// Whether a line may end just before code point `i` (0 < i < size).
bool CanBreakBefore(const CodePoints& cps, std::size_t i) {
    const char32_t before = cps[i - 1].value;
    const char32_t after = cps[i].value;
    if (IsSpace(after)) return false;
    if (IsSpace(before)) return true;
    if (!IsWide(before) && !IsWide(after)) return false;
    return !NeverStartsLine(after) && !NeverEndsLine(before);
}

// The bytes of code points [from, to), trailing spaces dropped.
std::string_view Slice(std::string_view text, const CodePoints& cps, std::size_t from, std::size_t to) {
    while (to > from && IsSpace(cps[to - 1].value)) --to;
    if (to <= from) return {};
    const std::size_t begin = cps[from].offset;
    return text.substr(begin, cps[to - 1].offset + cps[to - 1].length - begin);
}

// The furthest end after `start` that fits, trying only ends for which `allowed` holds; 0 if none.
template <class Allowed>
std::size_t FurthestFit(std::string_view text, const CodePoints& cps, std::size_t start, float maxWidth,
                        const TextLayout::Measure& measure, const Allowed& allowed) {
    std::size_t best = 0;
    for (std::size_t end = start + 1; end <= cps.size(); ++end) {
        if (!allowed(end)) continue;
        const std::string_view piece = Slice(text, cps, start, end);
        if (piece.empty()) continue;  // only spaces so far
        if (measure(piece) > maxWidth) break;  // longer pieces do not fit either
        best = end;
    }
    return best;
}

void WrapParagraph(std::string_view text, float maxWidth, const TextLayout::Measure& measure,
                   std::vector<std::string>& lines) {
    const CodePoints cps = Utf8::Decode(text);
    if (cps.empty()) {
        lines.emplace_back();
        return;
    }
    std::size_t start = 0;
    while (start < cps.size()) {
        const auto atBreak = [&](std::size_t end) { return end == cps.size() || CanBreakBefore(cps, end); };
        std::size_t end = FurthestFit(text, cps, start, maxWidth, measure, atBreak);
        if (end == 0) end = FurthestFit(text, cps, start, maxWidth, measure, [](std::size_t) { return true; });
        end = std::max(end, start + 1);  // at least one character, however narrow the width
        lines.emplace_back(Slice(text, cps, start, end));
        start = end;
        while (start < cps.size() && IsSpace(cps[start].value)) ++start;
    }
}

}  // namespace

std::vector<std::string> TextLayout::BreakLines(std::string_view utf8, float maxWidth, const Measure& measure) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    while (true) {
        const std::size_t feed = utf8.find('\n', from);
        std::string_view paragraph = utf8.substr(from, feed == std::string_view::npos ? std::string_view::npos : feed - from);
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        if (maxWidth > 0) {
            WrapParagraph(paragraph, maxWidth, measure, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (feed == std::string_view::npos) break;
        from = feed + 1;
    }
    return lines;
}
