// The animator and its controller: the parameter "state" choosing clips, frame timing on game
// time, one-off clips, and the .anim loader with its error messages.

#include "engine/core/EngineContext.h"
#include "engine/render/Animator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "tests/support/TestGame.h"

namespace fs = std::filesystem;

namespace {

// Carries a name and no picture: the tests tell sprites apart by name only, so nothing here has to
// be drawn or loaded.
SpriteHandle Named(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

// Names the frames after the clip and their index, so one string tells both which clip is showing
// and how far it is: MakeClip("run", 3, true) gives run_0, run_1 and run_2, a round of 0.3 s. An
// empty `next` means that no clip follows.
AnimationClip MakeClip(const std::string& name, int frames, bool loop, const std::string& next = "") {
    AnimationClip clip;
    clip.name = name;
    for (int i = 0; i < frames; ++i) clip.frames.push_back(Named(name + "_" + std::to_string(i)));
    clip.framesPerSecond = 10.0f;  // a frame every 0.1 s: every 5 frames at 50 fps
    clip.loop = loop;
    clip.next = next;
    return clip;
}

// idle (0), run (1 and 6), dead (2, play once), wink (5, a one-off that goes back to idle).
std::shared_ptr<const AnimationController> PlayerLike() {
    auto c = std::make_shared<AnimationController>();
    // Has to stay the first clip added, since the tests expect idle before any state is set.
    c->AddClip(MakeClip("idle", 2, true));
    c->AddClip(MakeClip("run", 3, true));
    // Play once without a follow-up: it stays on its last frame. The wink below differs only in
    // naming a next clip, and that makes it a one-off that runs to its end and then hands over.
    c->AddClip(MakeClip("dead", 2, false));
    c->AddClip(MakeClip("wink", 2, false, "idle"));
    c->AddTransition(0, "idle");
    c->AddTransition(1, "run");
    // A second value for the same clip, needed to show that going from 1 to 6 does not restart it.
    c->AddTransition(6, "run");
    c->AddTransition(2, "dead");
    c->AddTransition(5, "wink");
    return c;
}

// Sets "state" from Update, as the game's behaviours do.
class StateSetter : public Behaviour {
public:
    // Not owned; the scene builder in SetUp fills it in before the first frame runs.
    Animator* animator = nullptr;
    int pending = -1;
    void Update() override {
        // Any negative value means nothing is waiting, so this helper cannot set a negative state.
        // A value is applied in one Update and then cleared, which keeps later frames from setting
        // it again.
        if (pending < 0) return;
        animator->SetInteger("state", pending);
        pending = -1;
    }
};

// Runs one object with a renderer, an animator and a StateSetter through the real frame loop,
// without a window. A test changes "state" either between frames with State() or inside a frame
// through the setter, advances with Frames() and reads the sprite's name with Shown(). Five frames
// make 0.1 s, one step of a clip from MakeClip.
struct AnimatorFixture : ::testing::Test {
    // Declared before the loop because the loop is constructed from it and members are built in
    // this order.
    HeadlessBackend backend{50, 450, 800};  // 0.02 s per frame
    FrameLoop loop{backend};
    // This and the three pointers below are null until the scene is built, and point at objects
    // the scene holds, so they must not be used after TearDown.
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    SpriteRenderer* renderer = nullptr;
    StateSetter* setter = nullptr;

    void SetUp() override {
        ResetAllServices();
        // The builder captures the fixture to hand the pointers out, so it may only run while this
        // fixture is alive.
        SceneManager::Instance().Register("Anim", [this](Scene& s) {
            object = &s.CreateObject("Lamp");
            renderer = &object->AddComponent<SpriteRenderer>();
            animator = &object->AddComponent<Animator>(PlayerLike());
            setter = &object->AddComponent<StateSetter>();
            setter->animator = animator;
        });
        SceneManager::Instance().LoadScene("Anim");
        // Carries out the requested load now, so that a test can use the pointers before it has
        // run any frame.
        SceneManager::Instance().ApplyPendingLoad();
    }
    void TearDown() override { EngineContext::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Called between frames, so the next frame's 0.02 s already counts for the new clip: after
    // State(1) and Frames(1) the clip stands at 0.02 s. A change made through the setter is still
    // at 0 after its frame.
    void State(int value) { animator->SetInteger("state", value); }
    std::string Shown() const { return renderer->sprite ? renderer->sprite->name : "(none)"; }
};

}  // namespace

TEST_F(AnimatorFixture, ChangingStateStartsTheMappedClipFromItsFirstFrameAndTheSameValueDoesNot) {
    Frames(1);
    EXPECT_EQ(Shown(), "idle_0");  // the default clip: the first one added
    Frames(5);
    EXPECT_EQ(Shown(), "idle_1");

    State(1);
    Frames(1);
    EXPECT_EQ(Shown(), "run_0");
    Frames(4);  // 0.1 s after the change
    EXPECT_EQ(Shown(), "run_1");

    State(1);  // the same value again: no restart
    // Ten frames since the change make 0.2 s, the third picture. A restart by the repeated value
    // would have left the clip at 0.1 s, on run_1.
    Frames(5);
    EXPECT_EQ(Shown(), "run_2");

    State(0);
    Frames(1);
    State(1);  // back to run: it starts over, not where it was left
    Frames(1);
    EXPECT_EQ(Shown(), "run_0");
    EXPECT_EQ(animator->GetInteger("state"), 1);
}

// The change comes from Update here, so run_1 takes five further frames after the one that made
// the change. Set between frames, as in the test above, it is reached on the fifth frame in all.
TEST_F(AnimatorFixture, AClipStartedDuringUpdateShowsItsFirstFrameForAWholeFramePeriod) {
    Frames(2);
    setter->pending = 1;
    Frames(1);
    EXPECT_EQ(Shown(), "run_0");
    EXPECT_EQ(animator->clipTime(), 0.0);  // the frame's time passed before the change
    Frames(4);
    EXPECT_EQ(Shown(), "run_0");
    Frames(1);  // 0.1 s after the change
    EXPECT_EQ(Shown(), "run_1");
}

TEST_F(AnimatorFixture, ValuesWithoutANewClipKeepTheClipPlaying) {
    State(1);
    // Six frames are 0.12 s, inside run_1 and clear of the step at 0.1 s.
    Frames(6);
    ASSERT_EQ(Shown(), "run_1");
    const double before = animator->clipTime();

    State(9);  // no transition
    Frames(1);
    EXPECT_EQ(animator->currentClip()->name, "run");
    EXPECT_EQ(animator->GetInteger("state"), 9);
    State(6);  // another value leading to the clip already playing
    Frames(1);
    EXPECT_EQ(animator->currentClip()->name, "run");
    // Two frames of 0.02 s went by, one under state 9 and one under state 6: 0.12 s became 0.16 s.
    // Had 6 restarted the clip, it would read 0.02 s.
    EXPECT_NEAR(animator->clipTime(), before + 0.04, 1e-6);

    animator->SetInteger("speed", 3);  // other parameters are kept but choose nothing
    Frames(1);
    EXPECT_EQ(animator->GetInteger("speed"), 3);
    EXPECT_EQ(animator->GetInteger("never set"), 0);
    EXPECT_EQ(animator->currentClip()->name, "run");
}

TEST_F(AnimatorFixture, APlayOnceClipHoldsItsLastFrame) {
    State(2);
    Frames(5);
    EXPECT_EQ(Shown(), "dead_1");
    Frames(100);
    EXPECT_EQ(Shown(), "dead_1");
    EXPECT_EQ(animator->currentClip()->name, "dead");
}

TEST_F(AnimatorFixture, StandsStillAtTimeScaleZeroAndWhileInactive) {
    const struct {
        const char* how;
        // Plain function pointers, so the lambdas can capture nothing and are given the fixture as
        // an argument.
        void (*freeze)(AnimatorFixture&);
        void (*thaw)(AnimatorFixture&);
    } cases[] = {
        {"time scale 0", [](AnimatorFixture&) { Time::SetScale(0.0f); }, [](AnimatorFixture&) { Time::SetScale(1.0f); }},
        {"inactive object", [](AnimatorFixture& f) { f.object->SetActive(false); },
         [](AnimatorFixture& f) { f.object->SetActive(true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        State(1);
        Frames(6);
        const double before = animator->clipTime();
        c.freeze(*this);
        // Four seconds' worth of frames, many rounds of the 0.3 s clip. The time is compared
        // exactly afterwards, so not even one frame may leak in.
        Frames(200);
        EXPECT_EQ(animator->clipTime(), before);
        EXPECT_EQ(Shown(), "run_1");
        c.thaw(*this);
        // Goes on from the 0.12 s kept through the freeze to 0.22 s, which is run_2.
        Frames(5);
        EXPECT_EQ(Shown(), "run_2");
        // Makes the next case's State(1) a real change that restarts the clip. Otherwise that case
        // would go on from 0.22 s to 0.34 s, which wraps to run_0 instead of run_1.
        State(0);
    }
}

TEST_F(AnimatorFixture, AOneOffPlaysToItsEndThenFollowsTheStateSetMeanwhile) {
    const struct {
        int stateDuringOneOff;
        const char* afterwards;
    } cases[] = {
        {0, "idle"},  // the usual: "state" is 1 for one physics step, then 0 again
        {1, "run"},
        {5, "idle"},  // still the one-off's own value: its follow-up
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stateDuringOneOff);
        State(5);
        Frames(1);
        // Set when the wink is only 0.02 s old. The value is stored at once, but its clip has to
        // wait until the wink's two frames, 0.2 s, are over.
        State(c.stateDuringOneOff);
        Frames(1);
        EXPECT_EQ(Shown(), "wink_0");  // not interrupted
        Frames(3);
        EXPECT_EQ(Shown(), "wink_1");
        Frames(5);  // 0.2 s after it started: it has ended
        EXPECT_EQ(animator->currentClip()->name, c.afterwards);
        EXPECT_EQ(Shown(), std::string(c.afterwards) + "_0");
        State(7);  // an unmapped value, so that the next case's first change is always a change
    }
}

TEST_F(AnimatorFixture, WithoutAControllerItLeavesTheSpriteAlone) {
    // Placed before any frame has run, and the controller is swapped before the first one too, so
    // idle has no chance to replace it.
    renderer->sprite = Named("hand_placed");
    animator->controller(std::make_shared<AnimationController>());  // as a faulty file loads
    State(1);
    Frames(3);
    EXPECT_EQ(Shown(), "hand_placed");
    animator->controller(nullptr);
    Frames(1);
    EXPECT_EQ(Shown(), "hand_placed");
}

// --- the .anim format ---

namespace {

// Gives each test its own resource folder with a sheet of three one-pixel frames: idle_0 and
// idle_1, which form a sequence, and jump, which stands alone.
struct AnimFiles : ::testing::Test {
    fs::path root;
    void SetUp() override {
        ResetAllServices();
        // Sheets and controllers are kept by path, and every test here uses the same paths under
        // another root, so both caches are emptied before and after each test.
        SpriteSheets::Clear();
        AnimationController::ClearCache();
        root = fs::temp_directory_path() /
               ("depthrun-anim-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left under the same name.
        fs::remove_all(root);
        fs::create_directories(root / "Sprites");
        fs::create_directories(root / "Animations");
        Write("Sprites/hero.sprite", "palette\nk 000000\nframe idle_0\nk\n\nframe idle_1\nk\n\nframe jump\nk\n");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        SpriteSheets::Clear();
        AnimationController::ClearCache();
        ResetAllServices();
        fs::remove_all(root);
    }
    // Replaces the file if it exists; its folder must exist already. The stream is a temporary,
    // closed at the end of the statement, so the text is on disk before a loader reads it.
    void Write(const std::string& file, const std::string& text) const { std::ofstream(root / file) << text; }
};

// Keeps the playing order, so comparing the result checks the order of the frames as well as their
// names.
std::vector<std::string> FrameNames(const AnimationClip& clip) {
    std::vector<std::string> names;
    for (const SpriteHandle& s : clip.frames) names.push_back(s->name);
    return names;
}

}  // namespace

TEST_F(AnimFiles, ReadsClipsSequencesTransitionsAndTheDefault) {
    std::string error;
    const auto c = AnimationController::Parse(
        "# the hero\n"
        "sheet Sprites/hero\n"
        "clip stand fps 4 loop idle_*   # a sequence\n"
        "clip hop fps 12.5 once jump idle_1 then stand\n"
        "state 3 hop\n"
        "state -1 stand\n"
        "default hop\n",
        error);
    ASSERT_TRUE(c) << error;
    const AnimationClip* stand = c->Clip("stand");
    const AnimationClip* hop = c->Clip("hop");
    ASSERT_TRUE(stand && hop);
    EXPECT_EQ(FrameNames(*stand), (std::vector<std::string>{"idle_0", "idle_1"}));
    EXPECT_TRUE(stand->loop);
    EXPECT_EQ(FrameNames(*hop), (std::vector<std::string>{"jump", "idle_1"}));
    EXPECT_FLOAT_EQ(hop->framesPerSecond, 12.5f);
    EXPECT_FALSE(hop->loop);
    EXPECT_EQ(hop->next, "stand");
    EXPECT_EQ(c->ClipForState(3), hop);
    EXPECT_EQ(c->ClipForState(-1), stand);
    // A value without a state line gives null, not the default clip; the animator relies on that
    // to keep the current clip playing.
    EXPECT_EQ(c->ClipForState(0), nullptr);
    // The default line wins over the order of the clips: stand was defined first.
    EXPECT_EQ(c->DefaultClip(), hop);
}

TEST_F(AnimFiles, AFaultNamesItsLine) {
    const std::string sheet = "sheet Sprites/hero\n";
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {sheet + "clip a fps 4 loop idle_0\nanimate a\n", "line 3: unknown line 'animate' (sheet, clip, state or default)"},
        {"clip a fps 4 loop idle_0\n", "line 1: clip 'a' comes before any 'sheet' line"},
        {"sheet Sprites/villain\n", "line 1: sprite sheet 'Sprites/villain' not found"},
        {sheet + "clip a fps 0 loop idle_0\n", "line 2: clip 'a' needs 'fps N' with N above 0"},
        {sheet + "clip a fps x4 loop idle_0\n", "line 2: clip 'a' needs 'fps N' with N above 0"},
        {sheet + "clip a fps 4 idle_0\n", "line 2: clip 'a' needs 'loop' or 'once' after its fps"},
        {sheet + "clip a fps 4 loop idle_0 fly_0\n", "line 2: sheet Sprites/hero has no frame 'fly_0'"},
        {sheet + "clip a fps 4 loop fly_*\n", "line 2: sheet Sprites/hero has no frames fly_0, fly_1, ..."},
        {sheet + "clip a fps 4 loop\n", "line 2: clip 'a' has no frames"},
        {sheet + "clip a fps 4 loop idle_0\nclip a fps 4 loop jump\n", "line 3: clip 'a' is defined twice"},
        {sheet + "clip a fps 4 loop idle_0 then a\n", "line 2: clip 'a' loops: only a play-once clip goes on with 'then'"},
        {sheet + "clip a fps 4 once idle_0 then\n", "line 2: 'then' needs exactly one clip name after the frames"},
        {sheet + "clip a fps 4 loop idle_0\nstate one a\n", "line 3: state needs an integer and a clip name: state 0 idle"},
        {sheet + "clip a fps 4 loop idle_0\nstate 1 a\nstate 1 a\n", "line 4: state 1 is already given on line 3"},
        {sheet + "\nstate 1 b\nclip a fps 4 loop idle_0\n", "line 3: no clip 'b'"},  // checked once all clips are known
        {sheet + "clip a fps 4 once idle_0 then b\n", "line 2: no clip 'b'"},
        {sheet + "clip a fps 4 loop idle_0\ndefault\n", "line 3: default needs one clip name: default idle"},
        {"# nothing\n" + sheet, "line 1: no clips"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(AnimationController::Parse(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(AnimFiles, AFaultyOrMissingFileLogsOneErrorNamingItAndLoadsEmpty) {
    // The sheet and clip a are valid and only the state line is wrong, yet the whole file is
    // refused: the controller must come back empty, not with clip a alone.
    Write("Animations/hero.anim", "sheet Sprites/hero\nclip a fps 4 loop idle_0\nstate 0 nothing\n");
    const struct {
        const char* path;
        std::string mentions;
    } cases[] = {
        {"Animations/hero", (root / "Animations/hero.anim").string() + ": line 3: no clip 'nothing'"},
        {"Animations/villain", (root / "Animations/villain.anim").string() + ": the file is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A new capture for each case, so that the count of one message is not mixed with the case
        // before.
        LogCapture log;
        const auto controller = AnimationController::Load(c.path);
        // Load gives an empty controller rather than null on failure, so callers need no null
        // check.
        ASSERT_TRUE(controller);
        EXPECT_TRUE(controller->empty());
        EXPECT_EQ(controller->DefaultClip(), nullptr);
        ASSERT_EQ(log.CountAtLeast(LogSeverity::Warning), 1);
        EXPECT_NE(log.Entries()[0].text.find(c.mentions), std::string::npos) << log.Entries()[0].text;
        AnimationController::Load(c.path);  // loaded once: no second message
        EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 1);
    }
}

// Uses no fixture, so it empties the services and caches itself, and it sets no root of its own:
// the file is the example among the game's resources, not one written by a test.
TEST(AnimSample, TheExampleControllerLoadsAndItsOneOffGoesBackToGlowing) {
    ResetAllServices();
    SpriteSheets::Clear();
    AnimationController::ClearCache();
    LogCapture log;
    const auto c = AnimationController::Load("Animations/example");
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 0);
    ASSERT_FALSE(c->empty());
    EXPECT_EQ(c->DefaultClip()->name, "glow");
    ASSERT_TRUE(c->ClipForState(1));
    EXPECT_EQ(c->ClipForState(1)->next, "glow");
    EXPECT_EQ(c->ClipForState(1)->frames.size(), 3u);
}
