// What the real camera shows before the player commits to a side: on the tallest phone and
// the widest tablet game areas, no needle is in view where play begins on any level, nor on
// the first landing of any piece a level passes through. Level 1's start piece teaches openly.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "game/play/NeedleBehaviour.h"
#include "game/play/PlayerBehaviour.h"
#include "game/stage/StageInfoMaster.h"
#include "tests/support/TestGame.h"

namespace {

void ForEachObject(const GameObject& o, const std::function<void(const GameObject&)>& fn) {
    fn(o);
    for (const auto& child : o.children()) ForEachObject(*child, fn);
}

// The needles that overlap the main camera's view, as "x,y" of each run's centre.
std::string NeedlesInView(Vec2 screen) {
    Scene& scene = *SceneManager::Instance().ActiveScene();
    const RectF view = scene.Find("MainCamera")->GetComponent<Camera>()->WorldRect(screen);
    std::string seen;
    for (const auto& root : scene.roots()) {
        ForEachObject(*root, [&](const GameObject& o) {
            if (!o.activeInHierarchy() || !o.GetComponent<NeedleBehaviour>()) return;
            const Vec3 at = o.transform().position();
            const Vec2 size = o.GetComponent<BoxCollider2D>()->size();
            const bool overlaps = at.x + size.x * 0.5f > view.x && at.x - size.x * 0.5f < view.x + view.w &&
                                  at.y + 0.5f > view.y && at.y - 0.5f < view.y + view.h;
            if (overlaps) seen += " (" + std::to_string(at.x) + "," + std::to_string(at.y) + ")";
        });
    }
    return seen;
}

bool StandsStill(TestGame& game) {
    auto& player = *SceneManager::Instance().ActiveScene()->Find("Player")->GetComponent<PlayerBehaviour>();
    return game.RunUntil([&] { return !player.IsJump() && player.State() == PlayerBehaviour::IDLE; }, 300);
}

}  // namespace

TEST(BlindView, NoNeedleIsInViewWherePlayBeginsNorOnAnyFirstLanding) {
    struct ScreenCase {
        int w, h;
        const char* name;
    };
    for (const ScreenCase s : {ScreenCase{450, 1000, "phone 450x1000 (40 units tall)"},
                               ScreenCase{450, 600, "tablet 450x600 (24 units tall)"}}) {
        const Vec2 screen{static_cast<float>(s.w), static_cast<float>(s.h)};
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE(std::string(s.name) + ", level " + std::to_string(level));
            TestGame game(s.w, s.h, SavedProgress(level, level, true, true));
            ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
            game.WaitForPanel();
            game.Tap(s.w * 0.3f, s.h * 0.45f);
            ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
            ASSERT_TRUE(StandsStill(game));
            const std::string atStart = NeedlesInView(screen);
            if (level == 1) {
                EXPECT_FALSE(atStart.empty()) << "level 1's start piece is meant to show its needles";
            } else {
                EXPECT_TRUE(atStart.empty()) << "where play begins:" << atStart;
            }
            // Through every door of the level, as the safe route would: the character falls
            // from the next piece's start point onto its first landing.
            const int depths = StageInfoMaster::Dic().at(level).max_depth;
            for (int depth = 1; depth < depths; ++depth) {
                game.gc().GoToNextDepth();
                game.Frames(10);  // the camera has jumped, the fall onto the landing has begun
                ASSERT_TRUE(StandsStill(game)) << "depth " << depth;
                EXPECT_TRUE(NeedlesInView(screen).empty())
                    << "on the first landing of depth " << depth << ":" << NeedlesInView(screen);
            }
        }
    }
}
