/*
 * Decodes text byte by byte into code points that keep their byte offsets. DecodeOne reads one
 * sequence and reports its length, by which Decode moves on; every failure leaves that length at
 * 1, so decoding resumes at the very next byte and cannot stall.
 */
#include "engine/ui/Utf8.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes the sequence at `at`; sets `length` to the bytes it took.
char32_t DecodeOne(std::string_view text, std::size_t at, std::size_t& length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    length = 1;
    if (lead < 0x80) return lead;
    // Lead byte pattern: number of continuation bytes, payload bits, smallest value allowed.
    struct Form {
        unsigned char mask, pattern;
        std::size_t extra;
        char32_t minimum;
    };
    static constexpr Form kForms[] = {{0xE0, 0xC0, 1, 0x80}, {0xF0, 0xE0, 2, 0x800}, {0xF8, 0xF0, 3, 0x10000}};
    const Form* form = nullptr;
    for (const Form& f : kForms) {
        if ((lead & f.mask) == f.pattern) form = &f;
    }
    if (!form) return kReplacement;
    const std::size_t extra = form->extra;
    // The bits outside the mask are payload. E2 82 AC starts with 2, becomes 0x82 after the second
    // byte and 0x20AC after the third.
    char32_t value = lead & static_cast<unsigned char>(~form->mask);
    if (at + extra >= text.size()) return kReplacement;  // cut short by the end of the text
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte)) return kReplacement;
        value = (value << 6) | (byte & 0x3F);
    }
    // Rejects overlong forms (C0 80 would give 0, below 0x80), values past the Unicode range and
    // surrogates.
    if (value < form->minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return kReplacement;
    length = extra + 1;
    return value;
}

}  // namespace

std::vector<Utf8::CodePoint> Utf8::Decode(std::string_view text) {
    std::vector<CodePoint> out;
    // Each code point takes at least one byte, so this is enough room.
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t length = 1;
        const char32_t value = DecodeOne(text, at, length);
        out.push_back({value, at, length});
        at += length;
    }
    return out;
}

bool Utf8::IsLatin1(std::string_view text) {
    for (const CodePoint& cp : Decode(text)) {
        // Malformed bytes fail too, since U+FFFD is above 0xFF.
        if (cp.value > 0xFF) return false;
    }
    return true;
}
