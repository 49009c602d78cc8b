// The character's motion on screen at the refresh rates of phones and monitors: running on
// level 1's start piece it moves in every drawn frame by an even step, and falling down the
// chute it keeps its place on screen while the camera moves in every frame. Positions are
// where things are drawn: the character's drawn position seen through the main camera.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "tests/support/TestGame.h"

namespace {

using GC = GameController;

// The real main scene, headless at `fps`, level 1 open and the help seen.
class GameAt {
public:
    explicit GameAt(int fps) : game_(450, 800, SavedProgress(1, 1), fps) {}

    void Frame() { game_.Frames(1); }
    void Seconds(double s) {
        const double until = Time::Now() + s - 1e-9;
        while (Time::Now() < until) Frame();
    }
    GC& gc() const { return game_.gc(); }
    bool UntilPhase(int phase, double seconds) {
        const double until = Time::Now() + seconds;
        while (gc().Phase() != phase && Time::Now() < until) Frame();
        return gc().Phase() == phase;
    }

private:
    TestGame game_;
};

GameObject& Obj(const char* name) { return *SceneManager::Instance().ActiveScene()->Find(name); }

// Where the character is drawn on screen, and the screen y of the world's origin (the stage
// moves as the camera does).
struct Seen {
    Vec2 player;
    float worldY;
};
Seen Look() {
    const Camera& camera = *Obj("MainCamera").GetComponent<Camera>();
    return {camera.WorldToScreenPoint(Obj("Player").transform().drawnPosition()),
            camera.WorldToScreenPoint(Vec3{0, 0, 0}).y};
}

struct Steps {
    float min = 1e9f, max = 0.0f;
    void Add(float step) {
        min = std::min(min, step);
        max = std::max(max, step);
    }
};

}  // namespace

TEST(OnScreenSteps, TheRunningCharacterMovesEvenlyInEveryFrameAtAnyRate) {
    for (const int fps : {60, 90, 120, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        GameAt game(fps);
        ASSERT_TRUE(game.UntilPhase(phase::STAGE_SELECT, 2));
        game.Seconds(0.6);  // the transition panel
        Input::QueueDown({100, 500});
        game.Frame();
        Input::QueueUp();
        ASSERT_TRUE(game.UntilPhase(phase::PLAY, 0.2));
        game.Seconds(0.3);
        auto& body = *Obj("Player").GetComponent<Rigidbody2D>();
        ASSERT_EQ(body.velocity().y, 0.0f);  // standing on the start piece

        // Hold the finger to the left: the character runs to the start piece's left edge.
        Input::QueueDown({225, 150});
        game.Frame();
        Input::QueueMove({224, 150});
        std::vector<float> xs{Look().player.x};
        while (body.velocity().y == 0.0f && xs.size() < static_cast<std::size_t>(fps)) {
            game.Frame();
            xs.push_back(Look().player.x);
        }
        ASSERT_GT(xs.size(), static_cast<std::size_t>(fps) / 3) << "ran too short a way";
        std::size_t first = 1;
        while (first < xs.size() && xs[first] == xs[first - 1]) ++first;  // until the first step
        Steps all, inner;
        for (std::size_t i = first; i < xs.size(); ++i) {
            const float step = xs[i - 1] - xs[i];  // leftward
            ASSERT_GT(step, 0.0f) << "frame " << i << " of the run stands still";
            all.Add(step);
            if (i >= first + 3 && i + 3 < xs.size()) inner.Add(step);  // away from start and edge
        }
        EXPECT_LT(inner.max / inner.min, 1.25f) << inner.min << " .. " << inner.max << " px";
        // 10 units a second, 25 pixels a unit on a 450-pixel-wide screen.
        EXPECT_NEAR(inner.min, 250.0f / fps, 0.05f);
        std::printf("[ steps    ] %d Hz run: %.2f .. %.2f px per frame\n", fps, inner.min, inner.max);
        Input::QueueUp();
    }
}

TEST(OnScreenSteps, TheFallingCharacterKeepsItsPlaceWhileTheCameraMovesInEveryFrame) {
    for (const int fps : {60, 90, 120, 144}) {
        SCOPED_TRACE(std::to_string(fps) + " Hz");
        GameAt game(fps);
        ASSERT_TRUE(game.UntilPhase(phase::STAGE_SELECT, 2));
        game.Seconds(0.6);
        Input::QueueDown({100, 500});
        game.Frame();
        Input::QueueUp();
        ASSERT_TRUE(game.UntilPhase(phase::PLAY, 0.2));
        game.Seconds(0.3);
        auto& body = *Obj("Player").GetComponent<Rigidbody2D>();

        // Run left off the edge, then let go: the character falls straight down the chute.
        Input::QueueDown({225, 150});
        game.Frame();
        Input::QueueMove({224, 150});
        const double until = Time::Now() + 2.0;
        while (body.velocity().y > -1.0f && Time::Now() < until) game.Frame();
        Input::QueueUp();
        while (body.velocity().y > -6.0f && Time::Now() < until) game.Frame();
        ASSERT_LT(body.velocity().y, -6.0f) << "not falling";

        const int depth = game.gc().Depth();
        Seen last = Look();
        const float placeY = last.player.y;
        Steps world;
        float lastStep = 0.0f;
        float worstRatio = 1.0f;
        int frames = 0;
        for (; frames < fps; ++frames) {
            game.Frame();
            if (game.gc().Depth() != depth) break;  // the door: the next piece
            const Seen now = Look();
            ASSERT_NEAR(now.player.y, placeY, 0.05f) << "frame " << frames << ": the character moved on screen";
            const float step = now.worldY - last.worldY;  // the stage moves up past it
            ASSERT_GT(step, 0.0f) << "frame " << frames << ": the camera stood still";
            if (lastStep > 0.0f) worstRatio = std::max(worstRatio, std::max(step / lastStep, lastStep / step));
            world.Add(step);
            lastStep = step;
            last = now;
        }
        ASSERT_GT(frames, fps / 10) << "fell too short a way";
        // Falling speeds up by 19.6 units a second each second: neighbouring frames differ little.
        EXPECT_LT(worstRatio, 1.25f);
        std::printf("[ steps    ] %d Hz fall: camera %.2f .. %.2f px per frame, neighbours within %.3fx\n", fps,
                    world.min, world.max, worstRatio);
    }
}
