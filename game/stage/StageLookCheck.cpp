/*
 * Compares the artwork of the looks that the pieces use. Check turns both sprite sheets into tiles
 * of raw texels and the pieces into a list of looks with their safe sides, then tests each look
 * alone and the looks in pairs. A look needs a back wall that its decoration stands out from, no
 * two looks may share a wall, and looks safe on opposite sides may not share a motif's outline.
 * Both sheets have to parse before anything is compared.
 */
#include "game/stage/StageLookCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "engine/render/SpriteSheet.h"
#include "game/stage/StageManager.h"
#include "game/stage/StagePiece.h"

namespace {

using Rgb = StageLookCheck::Rgb;

// The texels of a frame: width, height and RGBA rows, as drawn.
struct Tile {
    int w = 0;
    int h = 0;
    // Four bytes per texel, row after row, so texel (x, y) has index y * w + x and starts at byte
    // 4 times that.
    std::vector<std::uint8_t> rgba;

    // Any alpha above zero counts as opaque, even 1. The index is not checked: it must lie in 0 ..
    // w * h - 1.
    bool Opaque(int i) const { return rgba[static_cast<std::size_t>(i) * 4 + 3] != 0; }
    Rgb Colour(int i) const {
        const std::size_t at = static_cast<std::size_t>(i) * 4;
        return {rgba[at], rgba[at + 1], rgba[at + 2]};
    }
    // Which texels are opaque, as a string of '#' and '.'.
    std::string Outline() const {
        // Colour is left out, so a motif that was merely recoloured keeps its outline.
        std::string mask;
        for (int i = 0; i < w * h; ++i) mask += Opaque(i) ? '#' : '.';
        return mask;
    }
    // The colours of the most opaque texels (all of them on a tie).
    std::vector<Rgb> MainColours() const {
        // With 40 red, 40 blue and 10 white texels the result is red and blue. A fully transparent
        // tile gives an empty list, and CheckContrast then has nothing to compare.
        std::map<Rgb, int> count;
        for (int i = 0; i < w * h; ++i) {
            if (Opaque(i)) ++count[Colour(i)];
        }
        int top = 0;
        for (const auto& [colour, n] : count) top = std::max(top, n);
        std::vector<Rgb> main;
        for (const auto& [colour, n] : count) {
            if (n == top) main.push_back(colour);
        }
        return main;
    }
    // Compares all four bytes of every texel, so a difference in alpha alone makes two tiles
    // unequal.
    bool operator==(const Tile& o) const { return w == o.w && h == o.h && rgba == o.rgba; }
};

// The frames of a sheet's text by name; nothing when the text is no sheet.
std::optional<std::map<std::string, Tile>> Tiles(std::string_view text, const std::string& file,
                                                 std::vector<std::string>& faults) {
    std::string error;
    const std::optional<SpriteSheet> sheet = SpriteSheet::Parse(text, file, error);
    if (!sheet) {
        faults.push_back(file + ": " + error);
        return std::nullopt;
    }
    std::map<std::string, Tile> tiles;
    for (const std::string& name : sheet->FrameNames()) {
        const SpriteHandle sprite = sheet->Frame(name);
        const Image& image = sprite->texture->image();
        Tile tile{sprite->rect.w, sprite->rect.h, {}};
        for (int y = 0; y < tile.h; ++y) {
            for (int x = 0; x < tile.w; ++x) {
                // Frame coordinates are shifted by the frame's corner, because the image holds the
                // whole texture and not just this frame.
                const std::uint8_t* p = image.Pixel(sprite->rect.x + x, sprite->rect.y + y);
                tile.rgba.insert(tile.rgba.end(), p, p + 4);
            }
        }
        tiles.emplace(name, std::move(tile));
    }
    return tiles;
}

// Six digits and the terminator fit the 8 bytes; 255, 128, 0 gives ff8000.
std::string Hex(Rgb c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c[0], c[1], c[2]);
    return text;
}

// Rounds for display only: 2.996 prints as 3.00:1, so a failing ratio can look equal to the limit
// it missed.
std::string Ratio(double r) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f:1", r);
    return text;
}

struct Look {
    std::string name;
    int side = 0;  // 0: an end piece's look, no choice
};

// The looks of the pieces in order of first use; a look met on a choice piece has its side.
std::vector<Look> Looks(const std::vector<StagePiece>& pieces) {
    std::vector<Look> looks;
    for (const StagePiece& p : pieces) {
        const bool choice = p.category() != StageManager::END && !p.route().empty();
        auto it = std::find_if(looks.begin(), looks.end(), [&](const Look& l) { return l.name == p.look(); });
        // The insertion may move the vector's contents, so `it` is taken anew from its result
        // before it is used below.
        if (it == looks.end()) it = looks.insert(looks.end(), Look{p.look(), 0});
        // The first choice piece sets the side and later ones leave it alone; pieces of one look
        // that disagree are reported by StageContentCheck::CheckPieces. Route sides are -1 or 1,
        // so 0 can stand for not set.
        if (choice && it->side == 0) it->side = p.route()[0];
    }
    return looks;
}

void CheckWallsApart(const std::vector<Look>& looks, const std::map<std::string, Tile>& walls,
                     std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const auto a = walls.find("wall_" + looks[i].name);
        // A missing wall is skipped here because Check has already reported it.
        if (a == walls.end()) continue;
        // Starting at i + 1 visits each pair once and never compares a look with itself. Three
        // looks with one wall give three faults.
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const auto b = walls.find("wall_" + looks[j].name);
            if (b != walls.end() && a->second == b->second) {
                faults.push_back("looks " + looks[i].name + " and " + looks[j].name + " share one back wall (" + a->first +
                                 " and " + b->first + " have the same texels)");
            }
        }
    }
}

void CheckMotifSides(const std::vector<Look>& looks, const std::map<std::string, Tile>& stage,
                     std::vector<std::string>& faults) {
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const auto a = stage.find("deco_" + looks[i].name);
        if (looks[i].side == 0 || a == stage.end()) continue;
        for (std::size_t j = i + 1; j < looks.size(); ++j) {
            const auto b = stage.find("deco_" + looks[j].name);
            // Looks safe on the same side may share a motif. Since looks[i].side is not 0 here,
            // this also skips end looks, whose side is 0.
            if (looks[j].side != -looks[i].side || b == stage.end()) continue;
            if (a->second.Outline() == b->second.Outline()) {
                faults.push_back("looks " + looks[i].name + " and " + looks[j].name +
                                 " are safe on different sides but decorated with one motif (" + a->first + " and " +
                                 b->first + " have the same outline)");
            }
        }
    }
}

// Every main colour of the decoration is held against every main colour of the wall, so a tie in
// either tile can add more than one fault.
void CheckContrast(const Look& look, const Tile& deco, const Tile& wall, std::vector<std::string>& faults) {
    for (const Rgb& d : deco.MainColours()) {
        for (const Rgb& w : wall.MainColours()) {
            const double r = StageLookCheck::Contrast(d, w);
            if (r < StageLookCheck::kMinContrast) {
                faults.push_back("look " + look.name + ": its decoration's " + Hex(d) + " reads " + Ratio(r) +
                                 " against its back wall's " + Hex(w) + ", under " + Ratio(StageLookCheck::kMinContrast));
            }
        }
    }
}

}  // namespace

double StageLookCheck::Luminance(Rgb c) {
    double lin[3];
    for (int i = 0; i < 3; ++i) {
        const double v = c[static_cast<std::size_t>(i)] / 255.0;
        // Undoes the sRGB curve, which is linear near black: channel value 10 (0.039) takes the
        // division, 11 (0.043) the power.
        lin[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
}

double StageLookCheck::Contrast(Rgb a, Rgb b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The lighter colour goes on top, so the argument order does not matter and the ratio is at
    // least 1. White on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<std::string> StageLookCheck::Check(const std::vector<StagePiece>& pieces, std::string_view stageSheet,
                                               std::string_view wallSheet) {
    std::vector<std::string> faults;
    const auto stage = Tiles(stageSheet, "Sprites/stage.sprite", faults);
    const auto walls = Tiles(wallSheet, "Sprites/wall.sprite", faults);
    // Tested only after both sheets were read, so errors in both are reported together.
    if (!stage || !walls) return faults;
    const std::vector<Look> looks = Looks(pieces);
    for (const Look& look : looks) {
        const auto wall = walls->find("wall_" + look.name);
        if (wall == walls->end()) {
            faults.push_back("look " + look.name + ": no back wall wall_" + look.name + " in Sprites/wall.sprite");
            continue;
        }
        const auto deco = stage->find("deco_" + look.name);
        // A missing decoration passes silently here; StageContentCheck::CheckTiles reports it for
        // choice pieces. Looks with side 0 need no contrast.
        if (look.side != 0 && deco != stage->end()) CheckContrast(look, deco->second, wall->second, faults);
    }
    CheckWallsApart(looks, *walls, faults);
    CheckMotifSides(looks, *stage, faults);
    return faults;
}
