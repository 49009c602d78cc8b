// The play hints: when they come and go (the rules alone), what counts as a step the
// character could jump (against a small physics world), and on the real main scene that a
// shown hint never takes the tap it asks for.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/StaticBlockGrid.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiInput.h"
#include "game/flow/GameController.h"
#include "game/play/PlayHintRules.h"
#include "game/play/PlayerBehaviour.h"
#include "game/play/StepProbe.h"
#include "game/services/SaveManager.h"
#include "game/ui/PlayHintBehaviour.h"
#include "tests/support/TestGame.h"

namespace {

using Rules = PlayHintRules;
constexpr float kFrame = 1.0f / 60.0f;

// Standing on the ground in play, alive, no key.
Rules::Sense Standing() {
    Rules::Sense s;
    s.dt = kFrame;
    s.inPlay = true;
    s.alive = true;
    s.grounded = true;
    return s;
}
// Running into a step it could jump and getting nowhere.
Rules::Sense Pushing() {
    Rules::Sense s = Standing();
    s.runKey = true;
    s.stepAhead = true;
    return s;
}

// Steps `seconds` of frames of `sense` (changed by `each` per frame when given); returns the
// hints shown and hidden in that time, in order, as "+jump", "-steer", ...
std::vector<std::string> StepFor(Rules& rules, Rules::Sense sense, float seconds,
                             const std::function<void(Rules::Sense&, int)>& each = {}) {
    std::vector<std::string> seen;
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (each) each(sense, i);
        const Rules::Change c = rules.Step(sense);
        if (c.hidden != Rules::NONE) seen.push_back(std::string("-") + PlayHintBehaviour::HintName(c.hidden));
        if (c.shown != Rules::NONE) seen.push_back(std::string("+") + PlayHintBehaviour::HintName(c.shown));
    }
    return seen;
}

using Seen = std::vector<std::string>;

}  // namespace

TEST(PlayHintRules, TheJumpHintComesAfterASecondOfPushingAgainstAStepAndNothingElse) {
    struct Case {
        const char* name;
        std::function<void(Rules::Sense&, int)> each;
        Seen within;  // in 1.5 s
    };
    const Case cases[] = {
        {"pushing", nullptr, {"+jump"}},
        {"running freely along the ground", [](Rules::Sense& s, int i) { s.x = 0.17f * static_cast<float>(i); }, {}},
        {"pushing against a wall too high", [](Rules::Sense& s, int) { s.stepAhead = false; }, {}},
        {"in the air", [](Rules::Sense& s, int) { s.grounded = false; }, {}},
        {"dead", [](Rules::Sense& s, int) { s.alive = false; }, {}},
        {"outside play", [](Rules::Sense& s, int) { s.inPlay = false; }, {}},
        // Creeping along a little each frame is still getting nowhere, up to the drift allowed.
        {"creeping", [](Rules::Sense& s, int i) { s.x = 0.0005f * static_cast<float>(i); }, {"+jump"}},
        // A step back every half second starts the second again.
        {"getting somewhere now and then", [](Rules::Sense& s, int i) { s.x = static_cast<float>(i / 30); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rules rules(0, 0, 3);
        EXPECT_EQ(StepFor(rules, Pushing(), 1.5f, c.each), c.within);
    }
    // Not before the second is up.
    Rules rules(0, 0, 3);
    EXPECT_EQ(StepFor(rules, Pushing(), 0.95f), Seen{});
    EXPECT_EQ(StepFor(rules, Pushing(), 0.1f), Seen{"+jump"});
}

TEST(PlayHintRules, AShownJumpHintStaysUntilTheJumpTheFallTheDeathOrTheEndOfPlay) {
    struct Case {
        const char* name;
        std::function<void(Rules::Sense&)> then;
        bool hides;
    };
    const Case cases[] = {
        {"the finger lifts to tap", [](Rules::Sense& s) { s.runKey = false; }, false},
        {"running the other way", [](Rules::Sense& s) { s.stepAhead = false; s.x = -3.0f; }, false},
        {"the jump", [](Rules::Sense& s) { s.jumpKey = true; }, true},
        {"a fall", [](Rules::Sense& s) { s.grounded = false; }, true},
        {"a death", [](Rules::Sense& s) { s.alive = false; }, true},
        {"the end of play", [](Rules::Sense& s) { s.inPlay = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rules rules(0, 0, 3);
        ASSERT_EQ(StepFor(rules, Pushing(), 1.1f), Seen{"+jump"});
        Rules::Sense after = Pushing();
        c.then(after);
        EXPECT_EQ(StepFor(rules, after, 0.1f), c.hides ? Seen{"-jump"} : Seen{});
        EXPECT_EQ(rules.Shown(), c.hides ? Rules::NONE : Rules::JUMP);
    }
    // Holding still under a shown jump hint does not bring the steer hint over it.
    Rules rules(0, 0, 3);
    StepFor(rules, Pushing(), 1.1f);
    EXPECT_EQ(StepFor(rules, Standing(), 5.0f), Seen{});
}

TEST(PlayHintRules, TheSteerHintComesAfterThreeSecondsStandingStillAndGoesAtTheFirstMove) {
    Rules rules(0, 0, 3);
    EXPECT_EQ(StepFor(rules, Standing(), 2.9f), Seen{});
    EXPECT_EQ(StepFor(rules, Standing(), 0.2f), Seen{"+steer"});
    Rules::Sense steer = Standing();
    steer.runKey = true;
    EXPECT_EQ(StepFor(rules, steer, kFrame), Seen{"-steer"});
    // A jump takes it away as well, and so does a fall or a death; anything that moves or is
    // not standing in play starts the three seconds again.
    for (const auto& change : std::vector<std::function<void(Rules::Sense&)>>{
             [](Rules::Sense& s) { s.jumpKey = true; }, [](Rules::Sense& s) { s.grounded = false; },
             [](Rules::Sense& s) { s.alive = false; }, [](Rules::Sense& s) { s.inPlay = false; }}) {
        Rules fresh(0, 0, 3);
        ASSERT_EQ(StepFor(fresh, Standing(), 3.1f), Seen{"+steer"});
        Rules::Sense moved = Standing();
        change(moved);
        EXPECT_EQ(StepFor(fresh, moved, kFrame), Seen{"-steer"});
        EXPECT_EQ(StepFor(fresh, Standing(), 2.9f), Seen{});
    }
    // Standing still for a while, now and then a tap that is not a jump: never three seconds.
    Rules interrupted(0, 0, 3);
    EXPECT_EQ(StepFor(interrupted, Standing(), 6.0f, [](Rules::Sense& s, int i) { s.runKey = i % 120 == 119; }), Seen{});
}

TEST(PlayHintRules, JumpsAndSteersAreCountedUpToTheLearnedCountAfterWhichTheirHintNeverShows) {
    Rules rules(0, 0, 3);
    // One long run is one steer; a jump counts only when it is taken from the ground.
    Rules::Sense run = Standing();
    run.runKey = true;
    StepFor(rules, run, 1.0f);
    EXPECT_EQ(rules.SteerCount(), 1);
    // The frame of a jump: the key, and the character already off the ground.
    Rules::Sense jump = Standing();
    jump.jumpKey = true;
    jump.grounded = false;
    rules.Step(Standing());
    EXPECT_TRUE(rules.Step(jump).jumped);
    EXPECT_FALSE(rules.Step(jump).jumped);  // pressed again in the air
    EXPECT_EQ(rules.JumpCount(), 1);
    // Dead or outside play nothing counts.
    Rules::Sense dead = run;
    dead.alive = false;
    rules.Step(Standing());
    EXPECT_FALSE(rules.Step(dead).steered);

    // Up to the learned count and no further; the counts a store held start it.
    Rules learning(2, 2, 3);
    rules.Step(Standing());
    int steers = 0, jumps = 0;
    for (int i = 0; i < 4; ++i) {
        learning.Step(Standing());
        steers += learning.Step(run).steered;
        learning.Step(Standing());
        jumps += learning.Step(jump).jumped;
    }
    EXPECT_EQ(steers, 1);
    EXPECT_EQ(jumps, 1);
    EXPECT_TRUE(learning.IsLearned(Rules::JUMP));
    EXPECT_TRUE(learning.IsLearned(Rules::STEER));
    EXPECT_EQ(StepFor(learning, Pushing(), 3.0f), Seen{});
    EXPECT_EQ(StepFor(learning, Standing(), 10.0f), Seen{});
    // Odd counts come into range.
    const Rules odd(-5, 99, 3);
    EXPECT_EQ(odd.JumpCount(), 0);
    EXPECT_EQ(odd.SteerCount(), 3);
}

namespace {

using Cell = StaticBlockGrid::Cell;

// A world of unit blocks: the ground's row 0 from -5 to 5 (its top at y 0.5) and `extra`.
struct StepWorld : ::testing::Test {
    HeadlessBackend backend{50, 450, 800};
    FrameLoop loop{backend};
    void SetUp() override { ResetAllServices(); }
    void TearDown() override { EngineContext::Reset(); }

    PhysicsWorld2D& Load(const std::vector<Cell>& extra, const std::function<void(Scene&)>& more) {
        SceneManager::Instance().Register("Steps", [extra, more](Scene& scene) {
            std::vector<Cell> cells = extra;
            for (int x = -5; x <= 5; ++x) cells.push_back({x, 0});
            scene.CreateObject("Blocks").AddComponent<StaticBlockGrid>(cells);
            if (more) more(scene);
        });
        SceneManager::Instance().LoadScene("Steps");
        SceneManager::Instance().ApplyPendingLoad();
        loop.RunFrame();
        return *SceneManager::Instance().ActiveScene()->FindSystem<PhysicsWorld2D>();
    }
};

void Box(Scene& scene, Vec2 at, bool trigger, bool moving) {
    GameObject& o = scene.CreateObject("Box");
    o.transform().position(Vec3(at, 0.0f));
    if (moving) o.AddComponent<Rigidbody2D>(Rigidbody2D::Def{.gravityScale = 0.0f, .fixedRotation = true});
    o.AddComponent<BoxCollider2D>(BoxCollider2D::Def{.size = {1.0f, 1.0f}, .isTrigger = trigger});
}

}  // namespace

TEST_F(StepWorld, AStepIsOneSolidBlockAheadWithRoomAboveItAndAboveTheCharacter) {
    struct Case {
        const char* name;
        std::vector<Cell> blocks;
        std::function<void(Scene&)> more;
        float dir;
        bool step;
    };
    const Case cases[] = {
        {"flat ground", {}, nullptr, 1.0f, false},
        {"a block ahead to the right", {{1, 1}}, nullptr, 1.0f, true},
        {"the same block behind", {{1, 1}}, nullptr, -1.0f, false},
        {"a block ahead to the left", {{-1, 1}}, nullptr, -1.0f, true},
        {"a wall two blocks high", {{1, 1}, {1, 2}}, nullptr, 1.0f, false},
        {"no room to stand on the block", {{1, 1}, {1, 3}}, nullptr, 1.0f, false},
        {"a low ceiling over the character", {{1, 1}, {0, 3}}, nullptr, 1.0f, false},
        {"needles ahead (a trigger)", {}, [](Scene& s) { Box(s, {1, 1}, true, false); }, 1.0f, false},
        {"a body that moves ahead", {}, [](Scene& s) { Box(s, {1, 1}, false, true); }, 1.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PhysicsWorld2D& world = Load(c.blocks, c.more);
        EXPECT_EQ(StepProbe::IsJumpableStep(world, {0.0f, 0.5f}, c.dir), c.step);
    }
}

namespace {

GameObject& Marker() { return SceneObject("Canvas/PlayHint/Marker"); }
PlayHintBehaviour& Hint() { return SceneComponent<PlayHintBehaviour>("Canvas/PlayHint"); }

// The character's drawn centre on the screen, pixels.
Vec2 CharacterOnScreen() {
    const Vec3 feet = SceneObject("Player").transform().drawnPosition();
    return SceneComponent<Camera>("MainCamera").WorldToScreenPoint({feet.x, feet.y + 0.75f, feet.z});
}

}  // namespace

TEST(PlayHintScene, OnTheRealSceneTheJumpHintLiesAtTheCharacterAndNeverTakesItsTap) {
    for (const auto& [w, h] : {std::pair{450, 1000}, std::pair{768, 1024}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        TestGame game(w, h, SavedProgress(2, 2));
        ASSERT_TRUE(game.RunUntilPhase(phase::STAGE_SELECT));
        game.WaitForPanel();
        game.Tap(0.7f * static_cast<float>(w), 0.3f * static_cast<float>(h));  // clear of the level buttons
        ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 5));
        ASSERT_FALSE(Marker().activeSelf());
        // Hold to the right: the character runs into level 2's step and stays there.
        const Vec2 below{0.5f * static_cast<float>(w), 0.1f * static_cast<float>(h)};
        Input::QueueDown(below);
        game.Frames(1);
        Input::QueueMove({below.x + 60.0f, below.y});
        ASSERT_TRUE(game.RunUntil([] { return Hint().Shown() == PlayHintRules::JUMP; }, 150));
        ASSERT_TRUE(Marker().activeInHierarchy());
        Input::QueueUp();
        game.Frames(1);
        // Through a whole loop of its animation nothing of it lies under a press on the
        // character, and all of it stays on the screen.
        const auto& ui = *SceneManager::Instance().ActiveScene()->FindSystem<UiInput>();
        for (int i = 0; i < 80; ++i) {
            game.Frames(1);
            EXPECT_EQ(ui.Raycast(CharacterOnScreen()), nullptr) << "frame " << i;
            for (const auto& part : Marker().children()) {
                const RectF r = part->GetComponent<RectTransform>()->ScreenRect();
                EXPECT_GE(r.x, 0.0f) << part->name();
                EXPECT_LE(r.x + r.w, static_cast<float>(w)) << part->name();
            }
        }
        // A press there jumps, and the hint goes with the jump.
        game.Tap(CharacterOnScreen().x, CharacterOnScreen().y);
        game.Frames(2);
        EXPECT_TRUE(SceneComponent<PlayerBehaviour>("Player").IsJump());
        EXPECT_EQ(Hint().Shown(), PlayHintRules::NONE);
        EXPECT_FALSE(Marker().activeSelf());
        EXPECT_EQ(SaveManager::Instance().HintJumpCount(), 1);
    }
}

TEST(PlayHintScene, ADeathTakesTheSteerHintAway) {
    TestGame game(450, 800, SavedProgress(1, 1));
    IntoPlay(game);
    ASSERT_TRUE(game.RunUntil([] { return Hint().Shown() == PlayHintRules::STEER; }, 200));
    game.trace().Clear();
    SceneComponent<PlayerBehaviour>("Player").IsDead(true);
    game.Frames(2);
    EXPECT_FALSE(Marker().activeSelf());
    const auto hints = game.trace().Of("hint");
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0]["name"], "steer");
    EXPECT_EQ(hints[0]["shown"], false);
}
