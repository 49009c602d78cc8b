#pragma once
// UTF-8 decoding for text layout: code points with the byte offsets they start at.

#include <cstddef>
#include <string_view>
#include <vector>

class Utf8 {
public:
    struct CodePoint {
        char32_t value;       // U+FFFD for a malformed sequence
        std::size_t offset;   // first byte in the string
        std::size_t length;   // bytes
    };

    // Every code point of `text`, in order. A malformed byte becomes one U+FFFD.
    static std::vector<CodePoint> Decode(std::string_view text);
    // Whether every character is in Latin-1 (U+0000 .. U+00FF).
    static bool IsLatin1(std::string_view text);
};
