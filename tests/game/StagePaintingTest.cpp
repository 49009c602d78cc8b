// The stage pieces' pictures are painted ahead of their first draw, a piece a frame, the level
// at hand first; a picture is painted once, by whichever comes first.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/flow/GameController.h"
#include "game/scenes/StagePainter.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageManager.h"
#include "tests/support/TestGame.h"

namespace {

// The size is given up front and the picture comes from the function when it is needed. The
// counter is held by pointer and must outlive the texture; without one, the paints are not
// counted.
TextureHandle Unpainted(int* paints = nullptr) {
    return std::make_shared<Texture>(2, 1, [paints] {
        if (paints) ++*paints;
        Image image(2, 1);
        image.Set(1, 0, Color(1, 0, 0, 1));
        return image;
    });
}

// The pictures of the main scene's pieces, by the pieces' levels.
struct ScenePictures {
    // Plain pointers into the running scene: they keep no texture alive, so a ScenePictures must
    // be built after its TestGame and not be used once that is gone.
    std::vector<std::pair<const Texture*, std::set<int>>> all;

    ScenePictures() {
        std::map<std::pair<int, int>, std::set<int>> levels;
        // The start piece of a level is category 0 with the level as its number. The other pieces
        // get their levels from the table, where one piece may stand under several.
        for (int level = 1; level <= StageManager::Instance().GetMaxLevel(); ++level) levels[{0, level}].insert(level);
        for (const auto& [key, line] : StageDataMaster::Dic()) levels[{line.category, line.number}].insert(line.level);
        for (const auto& root : SceneObject("Stage").children()) {
            int category = 0, number = 0;
            EXPECT_EQ(std::sscanf(root->name().c_str(), "Piece %d %d", &category, &number), 2) << root->name();
            for (const auto& child : root->children()) {
                if (child->name() != "Front") continue;
                // The index operator adds an empty set for a piece that no level uses, so spare
                // pieces are listed too, with no levels.
                all.emplace_back(child->GetComponent<SpriteRenderer>()->sprite->texture.get(), levels[{category, number}]);
            }
        }
    }
    // The pictures still unpainted whose levels include one of `levels` (all of them: none given).
    int Unpainted(const std::set<int>& levels = {}) const {
        int n = 0;
        for (const auto& [texture, of] : all) {
            // Starts out true only when no levels are given, so a spare piece counts in the full
            // total alone. A piece of levels 1 and 4 counts once, even when both are asked for.
            bool counts = levels.empty();
            for (int l : levels) counts = counts || of.count(l);
            if (counts && !texture->painted()) ++n;
        }
        return n;
    }
};

}  // namespace

TEST(StageTexture, IsPaintedOnceAtItsFirstUseAndKnowsItsSizeBefore) {
    int paints = 0;
    const TextureHandle texture = Unpainted(&paints);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    EXPECT_FALSE(texture->painted());
    EXPECT_EQ(paints, 0);
    // The first look at the image paints it; the Paint and image calls after it must leave the
    // counter at 1.
    EXPECT_EQ(texture->image().Pixel(1, 0)[0], 255);
    texture->Paint();
    texture->image();
    EXPECT_TRUE(texture->painted());
    EXPECT_EQ(paints, 1);
    texture->Update(Image(3, 3));  // a new picture replaces one not painted yet as well
    EXPECT_EQ(texture->width(), 3);
    const TextureHandle replaced = Unpainted(&paints);
    // Replacing the picture before its first use drops the paint function unrun: the texture
    // counts as painted and the counter stays at 1.
    replaced->Update(Image(1, 1));
    EXPECT_TRUE(replaced->painted());
    EXPECT_EQ(replaced->image().width, 1);
    EXPECT_EQ(paints, 1);
}

TEST(StagePainter, PaintsTheNearestLevelFirstAndInPlayOnlyThisLevelAndTheNext) {
    // Pictures of levels {3}, {1, 4}, {2}, none (a spare piece), {4}; five levels.
    std::vector<StagePainter::Picture> pictures;
    for (const std::vector<int>& levels : std::vector<std::vector<int>>{{3}, {1, 4}, {2}, {}, {4}}) {
        pictures.push_back({Unpainted(), levels});
    }
    struct Case {
        const char* name;
        int level;
        bool inPlay;
        std::vector<int> painted;  // indices already painted
        int expected;              // index of the next, -1 for none
    };
    // With five levels, level 5 has no picture here, so the search goes round to level 1 and finds
    // index 1. In the second case indices 1 and 4 both belong to level 4 and the earlier one wins.
    // In the last in-play case indices 0, 3 and 4 are still unpainted, but none belongs to level 1
    // or 2.
    const std::vector<Case> cases = {
        {"the level at hand", 3, false, {}, 0},
        {"the first added of two of one level", 4, false, {}, 1},
        {"then the next level", 3, false, {0}, 1},
        {"round from the last level to the first", 5, false, {}, 1},
        {"a spare piece after every level's", 1, false, {0, 1, 2, 4}, 3},
        {"in play the next level too", 1, true, {1}, 2},
        {"in play nothing of later levels", 1, true, {1, 2}, -1},
        {"nothing left", 2, false, {0, 1, 2, 3, 4}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StagePainter::Picture> now;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            // Painting cannot be undone, so every case gets fresh textures and takes only the
            // levels from the list above.
            now.push_back({Unpainted(), pictures[i].levels});
            for (int p : c.painted) {
                if (p == static_cast<int>(i)) now.back().texture->Paint();
            }
        }
        const Texture* next = StagePainter::Next(now, c.level, 5, c.inPlay);
        EXPECT_EQ(next, c.expected < 0 ? nullptr : now[static_cast<std::size_t>(c.expected)].texture.get());
    }
}

TEST(StagePainting, AReturningPlayersLevelIsPaintedFirstAndEveryPieceBeforeLongAtStageSelect) {
    TestGame game(450, 1000, SavedProgress(7, 9));
    const ScenePictures pictures;
    ASSERT_GT(pictures.all.size(), 20u);
    // Leaves room for at most two painted pictures after the start; more would mean that they were
    // not spread over the frames.
    EXPECT_GT(pictures.Unpainted(), static_cast<int>(pictures.all.size()) - 3) << "the first frame painted ahead";
    ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT, 10));
    game.RunUntil([&] { return pictures.Unpainted({7, 8}) == 0; }, 30);
    EXPECT_EQ(pictures.Unpainted({7, 8}), 0);
    // Must come before the frames below, which paint the rest. A piece shared with level 7 or 8
    // may be done already, so the test asks only that some are left.
    EXPECT_GT(pictures.Unpainted({1, 2, 3}), 0) << "earlier levels came before the level at hand";
    // One picture a frame, so as many frames as there are pictures is enough for whatever remains.
    game.Frames(static_cast<int>(pictures.all.size()));
    EXPECT_EQ(pictures.Unpainted(), 0);
}

TEST(StagePainting, PlayPaintsOnlyThePiecesOfTheLevelAtHandAndTheNext) {
    TestGame game(450, 1000, SavedProgress(1, 1));
    IntoPlay(game);
    const ScenePictures pictures;
    // Pictures that belong to neither level 1 nor level 2, spare ones included. They are counted
    // once play has begun, as some may have been painted before it, and the count must not change
    // in the frames that follow.
    const int others = pictures.Unpainted() - pictures.Unpainted({1, 2});
    game.Frames(60);
    EXPECT_EQ(game.gc().Phase(), phase::PLAY);
    EXPECT_EQ(pictures.Unpainted({1, 2}), 0);
    EXPECT_EQ(pictures.Unpainted() - pictures.Unpainted({1, 2}), others);
    // Without pictures left over, the unchanged count above would prove nothing.
    EXPECT_GT(others, 0);
}
