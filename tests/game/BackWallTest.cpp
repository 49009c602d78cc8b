// The looks' back walls in the real main scene: every piece hangs its look's wall behind
// everything else of the stage, over all of the piece that can be seen, without a gap.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/flow/Define.h"
#include "game/stage/StagePiece.h"
#include "game/stage/StagePieceLibrary.h"
#include "tests/support/TestGame.h"

namespace {

void ForEachObject(const GameObject& o, const std::function<void(const GameObject&)>& fn) {
    fn(o);
    for (const auto& child : o.children()) ForEachObject(*child, fn);
}

const StagePiece* PieceOf(const GameObject& root) {
    std::istringstream words(root.name());
    std::string word;
    int category = 0;
    int number = 0;
    if (!(words >> word >> category >> number) || word != "Piece") return nullptr;
    return StagePieceLibrary::Instance().Find(category, number);
}

}  // namespace

TEST(BackWall, EveryPieceHangsItsLooksWallBehindTheStageOverAllThatCanBeSeen) {
    TestGame game(450, 1000, SavedProgress(1, 1));
    const GameObject& stage = SceneObject("Stage");
    ASSERT_FALSE(stage.children().empty());
    for (const auto& root : stage.children()) {
        const StagePiece* piece = PieceOf(*root);
        ASSERT_NE(piece, nullptr) << root->name();
        SCOPED_TRACE(root->name() + " (look " + piece->look() + ")");
        std::vector<RectF> wall;
        float nearestWall = 1e9f;
        float farthestElse = -1e9f;
        ForEachObject(*root, [&](const GameObject& o) {
            const SpriteRenderer* r = o.GetComponent<SpriteRenderer>();
            if (!r) return;
            if (o.name() != "BackWall") {
                farthestElse = std::max(farthestElse, r->DrawZ());
                return;
            }
            EXPECT_EQ(r->sprite->texture->name(), "wall_" + piece->look());
            nearestWall = std::min(nearestWall, r->DrawZ());
            wall.push_back(r->WorldBounds());
        });
        ASSERT_FALSE(wall.empty());
        EXPECT_GT(nearestWall, farthestElse) << "the wall must lie behind the blocks, decorations and triggers";
        EXPECT_EQ(nearestWall, Define::Z_ORDER_MAIN_STAGE_BACK_WALL);
        // From 25 units or more above the start point (the top of the tallest view over a
        // character standing there) down to the grid's bottom.
        const Vec3 start = root->transform().position();
        const float top = start.y + 25.0f;
        const float bottom = start.y - static_cast<float>(piece->rows() - piece->startRow() - 1);
        std::sort(wall.begin(), wall.end(), [](const RectF& a, const RectF& b) { return a.y + a.h > b.y + b.h; });
        float covered = wall.front().y + wall.front().h;
        EXPECT_GE(covered, top);
        for (const RectF& band : wall) {
            EXPECT_NEAR(band.x, start.x - 9.0f, 1e-3f);
            EXPECT_NEAR(band.w, 18.0f, 1e-3f);
            EXPECT_GE(band.y + band.h, covered - 1e-3f) << "a gap in the wall below y = " << covered;
            covered = std::min(covered, band.y);
        }
        EXPECT_NEAR(covered, bottom, 1e-3f);
    }
}
