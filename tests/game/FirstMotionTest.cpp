// How soon a finger's slide shows on screen: the character stands on level 1's start piece,
// a finger goes down beside it and slides in frame N, and the test counts the frames until the
// character is drawn at least half a pixel away from where it stood. Where frame N falls in the
// 0.02 s physics step decides the count, so every trial notes that phase (the step's fraction
// left over after frame N) and the test gathers the first-motion frame of every phase.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "tests/support/TestGame.h"

namespace {

GameObject& Obj(const char* name) { return *SceneManager::Instance().ActiveScene()->Find(name); }

float DrawnScreenX() {
    const Camera& camera = *Obj("MainCamera").GetComponent<Camera>();
    return camera.WorldToScreenPoint(Obj("Player").transform().drawnPosition()).x;
}

bool AtRest() {
    const Transform& t = Obj("Player").transform();
    const Vec2 v = Obj("Player").GetComponent<Rigidbody2D>()->velocity();
    return v.x == 0.0f && v.y == 0.0f && t.stepLag().x == 0.0f && t.stepLag().y == 0.0f;
}

// The phase of the frame just run, in 720ths of a step (whole numbers at 60 and 144 Hz).
long PhaseKey() { return std::lround(Time::FixedAlpha() * 720.0f); }

struct Slide {
    long phase = 0;  // PhaseKey() of frame N
    int after = 0;   // frames after N until the first visible motion; 0: none in 10 frames
};

// A finger goes down beside the character and slides by `dx` pixels in the next frame, N.
Slide OneSlide(TestGame& game, float dx) {
    Input::QueueDown({225, 150});
    game.Frames(1);
    const float before = DrawnScreenX();
    Input::QueueMove({225 + dx, 150});
    game.Frames(1);  // frame N: the slide is read
    Slide slide{PhaseKey(), 0};
    for (int k = 1; k <= 10; ++k) {
        game.Frames(1);
        if (std::fabs(DrawnScreenX() - before) >= 0.5f) {
            slide.after = k;
            break;
        }
    }
    Input::QueueUp();
    game.Frames(1);
    return slide;
}

// The first-motion frame (after N) of every phase of the step cycle: twice from each phase the
// cycle passes through, always with the same answer.
std::map<long, int> FirstMotionByPhase(int fps, int phases) {
    TestGame game(450, 800, SavedProgress(1, 1), fps);
    IntoPlay(game);
    game.Frames(fps / 3);
    std::set<long> cycle;
    for (int i = 0; i < phases; ++i) {
        game.Frames(1);
        cycle.insert(PhaseKey());
    }
    EXPECT_EQ(static_cast<int>(cycle.size()), phases) << "the step cycle is not " << phases << " frames long";
    std::map<long, int> byPhase;
    int trial = 0;
    for (int round = 0; round < 2; ++round) {
        for (const long start : cycle) {
            EXPECT_TRUE(game.RunUntil(AtRest, fps)) << "trial " << trial << ": the character did not settle";
            EXPECT_TRUE(game.RunUntil([start] { return PhaseKey() == start; }, phases + 1));
            const Slide s = OneSlide(game, trial++ % 2 == 0 ? -1.0f : 1.0f);  // back and forth
            EXPECT_GT(s.after, 0) << "phase " << s.phase << "/720: no motion within 10 frames";
            EXPECT_EQ(game.gc().Phase(), phase::PLAY);
            const auto known = byPhase.find(s.phase);
            if (known != byPhase.end()) {
                EXPECT_EQ(known->second, s.after) << "phase " << s.phase << "/720 answered differently";
            }
            byPhase[s.phase] = s.after;
        }
    }
    EXPECT_EQ(static_cast<int>(byPhase.size()), phases);
    return byPhase;
}

// How many phases showed the first motion in frame N+1, N+2, ...
std::map<int, int> Histogram(const std::map<long, int>& byPhase) {
    std::map<int, int> frames;
    for (const auto& [phase, after] : byPhase) ++frames[after];
    return frames;
}

std::string Describe(const std::map<int, int>& histogram) {
    std::string out;
    for (const auto& [after, count] : histogram) {
        out += (out.empty() ? "" : ", ") + ("N+" + std::to_string(after)) + ": " + std::to_string(count);
    }
    return out;
}

}  // namespace

TEST(FirstMotion, ASlideShowsOnScreenInTheFramesTheStepCycleAllows) {
    struct Case {
        int fps;
        int phases;                       // frames in which the step cycle repeats
        std::map<int, int> firstMotion;   // frame after N -> number of phases
    };
    const Case cases[] = {
        {60, 6, {{1, 4}, {2, 2}}},
        {144, 72, {{1, 17}, {2, 25}, {3, 25}, {4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fps) + " Hz");
        const std::map<int, int> histogram = Histogram(FirstMotionByPhase(c.fps, c.phases));
        std::printf("[ motion   ] %d Hz, first visible motion over %d phases: %s\n", c.fps, c.phases,
                    Describe(histogram).c_str());
        EXPECT_EQ(histogram, c.firstMotion) << Describe(histogram);
    }
}

TEST(FirstMotion, APressOnTheCharacterJumpsInTheFrameThatReadsIt) {
    // The jump is the same latched bit as the run: the frame that reads the press sets the
    // body's upward speed, and the physics steps from the next frame on lift it.
    TestGame game(450, 800, SavedProgress(1, 1), 60);
    IntoPlay(game);
    game.Frames(20);
    ASSERT_TRUE(AtRest());
    const Camera& camera = *Obj("MainCamera").GetComponent<Camera>();
    const Vec3 feet = Obj("Player").transform().drawnPosition();
    Input::QueueDown(camera.WorldToScreenPoint({feet.x, feet.y + 0.75f, feet.z}));
    game.Frames(1);
    EXPECT_GT(Obj("Player").GetComponent<Rigidbody2D>()->velocity().y, 2.0f) << "no jump in the press's frame";
    int after = 0;
    while (after < 10 && Obj("Player").transform().drawnPosition().y <= feet.y + 0.02f) {
        game.Frames(1);
        ++after;
    }
    EXPECT_GE(after, 1);
    EXPECT_LE(after, 2) << "the rise shows in the first or second frame after the press";
    Input::QueueUp();
}
