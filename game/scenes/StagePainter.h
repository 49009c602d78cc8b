#pragma once
// Paints the stage pieces' pictures ahead of their first draw, one a step of the scene's work
// ahead (WorkAhead), so that the main scene's first frame paints only what it shows. The pieces of the level at hand come first,
// then those of the next levels; during play and the clear only the pieces of the level at
// hand and the next one, outside them the rest as well. A picture drawn before its turn is
// painted by its first draw (Texture).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Texture.h"

class GameState;

class StagePainter : public Behaviour {
public:
    struct Picture {
        TextureHandle texture;
        std::vector<int> levels;  // the levels that go through the piece; none for a spare piece
    };

    void Add(Picture picture) { pictures_.push_back(std::move(picture)); }
    // The next picture to paint at `level` of `levelCount` (nullptr: none is left that may be
    // painted now): the one whose nearest level is the fewest levels on from `level`, counting
    // round from the last level to the first, in the order added among equals; during play
    // only those of `level` and the next.
    static const Texture* Next(const std::vector<Picture>& pictures, int level, int levelCount, bool inPlay);

    void Start() override;

private:
    bool PaintNext();  // one picture; false when none may be painted now

    std::vector<Picture> pictures_;
    GameState* gc_ = nullptr;
};
