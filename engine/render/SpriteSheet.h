#pragma once
// Sprites drawn as text: a palette of one-character colour keys, then frames as grids of
// those characters. All frames of a sheet share one texture. Format:
//
//   # comment
//   ppu 8                 texels per world unit, 1 … 1024 (default 16)
//   pivot 0.5 0           fraction of a frame from its bottom-left, each -4 … 4 (default 0.5 0.5)
//   palette
//   . 00000000            key and colour: RRGGBB or RRGGBBAA ("." is transparent by default)
//   k 202830
//   frame idle_0          a frame: the rows follow, top row first, until a blank line
//   ..kk..
//   .kkkk.
//
// The frames side by side, one texel apart, make a texture of at most 4096 x 4096 texels.
// Loaded by resource path ("Sprites/player"), once; see Resources::LoadSpriteSheet.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.h"

class SpriteSheet {
public:
    static constexpr std::size_t kMaxTextureSide = 4096;
    static constexpr float kMinPixelsPerUnit = 1.0f;
    static constexpr float kMaxPixelsPerUnit = 1024.0f;
    static constexpr float kMaxPivot = 4.0f;  // either way, in frames

    // Parses a sheet; on a fault returns nothing and sets `error` to "line N: reason".
    static std::optional<SpriteSheet> Parse(std::string_view text, const std::string& name, std::string& error);

    // The frame with this name, or nullptr.
    SpriteHandle Frame(const std::string& frameName) const;
    // Frames whose names start with `prefix` followed by "_<number>", in number order
    // ("run" finds run_0, run_1, ...).
    std::vector<SpriteHandle> Sequence(const std::string& prefix) const;
    const std::vector<std::string>& FrameNames() const { return order_; }
    const TextureHandle& texture() const { return texture_; }

private:
    TextureHandle texture_;
    std::map<std::string, SpriteHandle> frames_;
    std::vector<std::string> order_;
};

// Loads sheets by resource path ("Sprites/player" reads resources/Sprites/player.sprite),
// once; a missing or faulty sheet logs one error naming the file and the line, and yields
// a magenta placeholder so that the game goes on.
class SpriteSheets {
public:
    static std::shared_ptr<const SpriteSheet> Load(const std::string& path);
    // The named frame of a sheet; the placeholder when either is missing.
    static SpriteHandle Frame(const std::string& path, const std::string& frameName);
    // A plain white texel, for tinted rectangles.
    static SpriteHandle White();
    static void Clear();
};
