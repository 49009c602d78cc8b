#pragma once
// Proves from the sprite sheets that the looks can be told apart and read, which the help's
// promise ("on the same background stage, the correct route is always in the same direction")
// rests on:
//  - every look of the pieces has its back wall, the frame wall_NAME of Sprites/wall.sprite;
//  - no two looks share a back wall (frames of the same texels);
//  - no decoration outline (the opaque texels of deco_NAME in Sprites/stage.sprite) belongs to
//    looks of both sides: a motif never points both ways;
//  - every decoration reads against its look's wall: the WCAG contrast ratio between the
//    decoration's main colour and the wall's is at least kMinContrast. A tile's main colour is
//    the colour of most of its opaque texels; on a tie each of the tied colours must pass.
// A look's side is the first safe side of its first choice piece; end pieces need only a wall.
// Faults name the looks and their frames.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StagePiece;

class StageLookCheck {
public:
    static constexpr float kMinContrast = 3.0f;

    // Faults of the looks of `pieces`, given the texts of the stage sheet and the wall sheet.
    static std::vector<std::string> Check(const std::vector<StagePiece>& pieces, std::string_view stageSheet,
                                          std::string_view wallSheet);

    using Rgb = std::array<std::uint8_t, 3>;
    // WCAG relative luminance of an sRGB colour, 0 (black) … 1 (white).
    static double Luminance(Rgb c);
    // WCAG contrast ratio of two colours, 1 … 21.
    static double Contrast(Rgb a, Rgb b);
};
