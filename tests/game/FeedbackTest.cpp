// What the player sees and feels on the real main scene: the finger-sized jump target, the
// character drawn nearer than the logo, the death's flash, shake and sparks, the clear's
// banner and crackers in view, and the continue's animation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/flow/Define.h"
#include "game/flow/GameController.h"
#include "game/play/DeathFeedbackBehaviour.h"
#include "game/play/InputBehaviour.h"
#include "game/play/PlayerBehaviour.h"
#include "game/view/CameraShakeBehaviour.h"
#include "game/view/ClearBannerBehaviour.h"
#include "game/view/MainCameraBehaviour.h"
#include "tests/support/TestGame.h"

namespace {


// The character's drawn centre on screen, through the real main camera.
Vec2 DrawnCentreOnScreen(int w, int h) {
    // The offset is in world units, so it is added before the projection. Using the drawn position
    // keeps the press aimed at what is seen on screen.
    const Vec3 feet = SceneObject("Player").transform().drawnPosition();
    return SceneComponent<Camera>("MainCamera").WorldToScreenPoint({feet.x, feet.y + InputBehaviour::_DRAWN_CENTRE_Y, feet.z},
                                                        {static_cast<float>(w), static_cast<float>(h)});
}

// The vertical speed is checked besides the state, so a body still moving up or down does not
// count as standing even if it already reads as idle.
bool Standing(const PlayerBehaviour& player) {
    return !player.IsJump() && player.State() == PlayerBehaviour::IDLE &&
           std::fabs(SceneComponent<Rigidbody2D>("Player").velocity().y) < 1e-3f;
}

}  // namespace

// A press within the square around the drawn centre (48 canvas units, so 48 px at 450 wide and
// 115.2 px at 1080 x 1920) jumps; a press just outside it, beside the collider, does not.
TEST(Feedback, APressWithinTheFingerSquareAroundTheCharacterJumps) {
    struct Case {
        float dx, dy;  // from the drawn centre, in halves of the square's side
        bool jumps;
    };
    // The offsets are multiples of the half side, so one table serves both screens: 0.95 is 22.8
    // px at 450 wide and 54.72 px at 1080, while 1.1 is 26.4 px and 63.36 px. A positive dy is
    // upwards.
    const Case cases[] = {
        {0.0f, 0.0f, true},    {0.46f, 0.0f, true},   // 11 px beside the centre at 450 wide: off the collider
        {-0.95f, 0.0f, true},  {0.0f, 0.95f, true},   // above the collider's top
        {0.95f, -0.95f, true}, {-0.9f, 0.9f, true},   // the corners
        {1.1f, 0.0f, false},   {-1.1f, 0.0f, false},  {0.0f, 1.15f, false},
        {1.2f, 1.2f, false},   {0.0f, -3.0f, false},  // well below, where a run's press goes
    };
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{1080, 1920}}) {
        TestGame game(w, h, SavedProgress(1, 1));
        IntoPlay(game);
        auto& player = SceneComponent<PlayerBehaviour>("Player");
        const float half = 0.5f * InputBehaviour::JumpTargetPixels({static_cast<float>(w), static_cast<float>(h)});
        EXPECT_NEAR(half, w == 450 ? 24.0f : 57.6f, 1e-3f);
        for (const Case& c : cases) {
            // A case that jumped must land before the next press, or its jump would be counted for
            // the next case.
            ASSERT_TRUE(game.RunUntil([&] { return Standing(player); }, 300)) << w;
            game.Frames(3);
            // Taken anew for each case, since an earlier press may have left the character
            // somewhere else.
            const Vec2 centre = DrawnCentreOnScreen(w, h);
            Input::QueueDown({centre.x + c.dx * half, centre.y + c.dy * half});
            // The finger stays down for one whole frame so that the press is seen, and the four
            // frames after the release give a jump time to show in the flag or the speed.
            game.Frames(1);
            Input::QueueUp();
            game.Frames(4);
            const bool jumped = player.IsJump() || SceneComponent<Rigidbody2D>("Player").velocity().y > 1.0f;
            EXPECT_EQ(jumped, c.jumps) << w << "x" << h << " at (" << c.dx << ", " << c.dy << ") halves of " << half << " px";
        }
    }
}

TEST(Feedback, TheCharacterIsDrawnNearerThanTheLogoAndTheStageThroughAContinue) {
    TestGame game(450, 1000, SavedProgress(3, 3));
    IntoPlay(game);
    auto& player = SceneComponent<PlayerBehaviour>("Player");
    // Without a logo the search below could return its starting value of 1e9, and the comparison
    // would then prove nothing.
    ASSERT_FALSE(SceneObject("Logos").children().empty());
    // Smaller z is nearer to the camera, so the least z among the direct children of both roots is
    // the one the character has to beat.
    const auto nearestOtherZ = [] {
        float z = 1e9f;
        for (const char* root : {"Logos", "DummyPlayers"}) {
            for (const auto& child : SceneObject(root).children()) z = std::min(z, child->transform().position().z);
        }
        return z;
    };
    EXPECT_LT(SceneObject("Player").transform().position().z, nearestOtherZ());
    player.IsDead(true);
    ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 120));
    game.gc().IsContinuing(true);
    // The depth is checked after every frame, not just at the end, because the character is moved
    // during the continue. The frame that leaves the phase is still checked; 200 frames bound the
    // loop if it never does.
    for (int i = 0; i < 200 && game.gc().Phase() == phase::CONTINUE; ++i) {
        game.Frames(1);
        ASSERT_LT(SceneObject("Player").transform().position().z, nearestOtherZ()) << "frame " << i << " of the continue";
        ASSERT_LT(SceneObject("Player").transform().position().z, Define::Z_ORDER_MAIN_STAGE_BLOCKS);
    }
}

TEST(Feedback, ADeathFlashesShakesAndThrowsSparksThenTheCameraIsBackWhereItFollows) {
    TestGame game(450, 800, SavedProgress(3, 3));
    IntoPlay(game);
    game.Frames(30);
    auto& flash = SceneComponent<SpriteRenderer>("MainCamera/DeathFlash");
    auto& sparks = SceneComponent<ParticleSystem>("DeathSparks");
    auto& follow = SceneComponent<MainCameraBehaviour>("MainCamera");
    EXPECT_FALSE(flash.enabled);
    SceneComponent<PlayerBehaviour>("Player").IsDead(true);
    game.Frames(1);
    EXPECT_TRUE(flash.enabled);
    EXPECT_GT(flash.color.a, 0.5f);
    EXPECT_TRUE(sparks.isPlaying() || sparks.particleCount() > 0);
    const Vec3 at = SceneObject("Player").transform().position();
    EXPECT_NEAR(SceneObject("DeathSparks").transform().position().x, at.x, 0.5f);
    EXPECT_NEAR(SceneObject("DeathSparks").transform().position().y, at.y, 0.5f);
    // The largest distance over the whole stretch is kept, because a single sample could catch the
    // shake near its middle position and read almost zero.
    float largest = 0.0f;
    for (int i = 0; i < 15; ++i) {  // 0.25 s: shaking
        // The distance is measured from where the follower wants the camera, so the follower's own
        // movement is not mistaken for shaking.
        largest = std::max(largest, std::fabs(SceneObject("MainCamera").transform().position().x - follow.TargetPosX()));
        game.Frames(1);
    }
    EXPECT_GT(largest, 0.02f);
    EXPECT_LE(largest, CameraShakeBehaviour::_AMPLITUDE);
    EXPECT_FALSE(flash.enabled);  // 0.15 s is long over
    // With these, 26 frames (about 0.43 s) have passed since the death: the shake must be over,
    // while some sparks must still be alive.
    game.Frames(10);
    EXPECT_EQ(SceneObject("MainCamera").transform().position().x, follow.TargetPosX());  // exactly, not nearly
    EXPECT_GT(sparks.particleCount(), 0);
}

namespace {
// Follows by reading its own position each frame, as a smoothing camera would.
class Creeper : public Behaviour {
public:
    // Any offset left in the position would be carried into every later frame. The steps are
    // binary fractions, so the sums stay exact in float: 40 frames move x by exactly 5 and y by
    // exactly -10, which lets the test compare with EXPECT_EQ.
    void Update() override {
        Vec3 p = transform().position();
        transform().position({p.x + 0.125f, p.y - 0.25f, p.z});
    }
};
}  // namespace

// The shake never leaks into what moves the camera: a follower that reads its own position
// ends exactly where it would have without the shake, and sees no offset in between.
TEST(Feedback, TheShakeIsPutBackBeforeTheOtherUpdatesSeeTheCamera) {
    TestGame game;
    Scene& scene = *SceneManager::Instance().ActiveScene();
    GameObject& o = scene.CreateObject("Rig");
    o.transform().position({1.0f, 2.0f, -100.0f});
    // The follower is added before the shake and its Restore, so the offset being gone by the time
    // Creeper reads the position cannot simply be owed to Restore having been added first.
    o.AddComponent<Creeper>();
    auto& shake = o.AddComponent<CameraShakeBehaviour>();
    o.AddComponent<CameraShakeBehaviour::Restore>().shake = &shake;
    game.Frames(1);
    const Vec3 start = o.transform().position();
    // At 60 frames a second 0.3 s is about 18 frames, so the 40 frames below cover both the
    // shaking and a good stretch after it.
    shake.Shake(0.3f, 0.5f);
    bool moved = false;
    for (int i = 1; i <= 40; ++i) {
        game.Frames(1);
        const Vec3 p = o.transform().position();
        // Worked out from the frame number rather than from the last position, so an error cannot
        // hide by being carried along: at i = 8 it is x + 1 and y - 2.
        const Vec3 unshaken{start.x + 0.125f * i, start.y - 0.25f * i, start.z};
        if (shake.IsShaking()) {
            // While shaking only the bound of 0.5 can be asked for. This flag makes sure that the
            // offset was really applied, since a shake that did nothing would pass all the other
            // checks.
            moved = moved || std::fabs(p.x - unshaken.x) > 1e-3f;
            EXPECT_LE(std::fabs(p.x - unshaken.x), 0.5f);
        } else {
            EXPECT_EQ(p.x, unshaken.x) << i;
            EXPECT_EQ(p.y, unshaken.y) << i;
        }
    }
    EXPECT_TRUE(moved);
    // When the elapsed time reaches the duration the offset is exactly zero, so the shake ends
    // without a remainder.
    EXPECT_EQ(CameraShakeBehaviour::OffsetAt(0.3f, 0.3f, 0.5f).x, 0.0f);
}

TEST(Feedback, AClearShowsTheBannerWithTheBurstsAndFiresTheCrackersInView) {
    for (const auto& [w, h] : {std::pair{450, 800}, std::pair{450, 600}}) {
        TestGame game(w, h, SavedProgress(1, 1));
        IntoPlay(game);
        game.Frames(30);
        auto& banner = SceneComponent<ClearBannerBehaviour>("ClearBannerCanvas");
        EXPECT_FALSE(SceneObject("ClearBannerCanvas/ClearBanner").activeSelf());
        // The phase is set directly, without playing the level through to its diamond.
        game.gc().NextPhase(phase::CLEAR);
        ASSERT_TRUE(game.RunUntilPhase(phase::CLEAR, 5));
        const double began = Time::Now();
        // The banner must still be hidden at 0.5 s and stand at its full scale of 1 by 1.2 s, so
        // its appearance and any growth have to fit in between.
        game.RunUntil([&] { return Time::Now() - began >= 0.5; });
        EXPECT_FALSE(banner.IsShown());
        game.RunUntil([&] { return Time::Now() - began >= 1.2; });
        EXPECT_TRUE(banner.IsShown());
        EXPECT_EQ(SceneComponent<Text>("ClearBannerCanvas/ClearBanner/Text").text, "CLEAR!");
        EXPECT_FLOAT_EQ(SceneObject("ClearBannerCanvas/ClearBanner").transform().localScale().x, 1.0f);
        // Both crackers stand in the camera's view, beside the character.
        const RectF view = SceneComponent<Camera>("MainCamera").WorldRect({static_cast<float>(w), static_cast<float>(h)});
        const Vec3 player = SceneObject("Player").transform().position();
        for (const char* name : {"CrackerLeft", "CrackerRight"}) {
            const Vec3 p = SceneObject(name).transform().position();
            EXPECT_GT(p.x, view.x + 1.0f) << name;
            EXPECT_LT(p.x, view.x + view.w - 1.0f) << name;
            EXPECT_GT(p.y, view.y + 1.0f) << name;
            EXPECT_LT(p.y, view.y + view.h - 1.0f) << name;
            EXPECT_LE(std::fabs(p.x - player.x), 7.0f) << name;
            EXPECT_LE(std::fabs(p.y - player.y), 3.0f) << name;
            bool fired = false;
            // The particles sit in the cracker's children, not on the cracker itself; one child
            // with live particles is enough to count as fired.
            for (const auto& burst : SceneObject(name).children()) fired = fired || burst->GetComponent<ParticleSystem>()->particleCount() > 0;
            EXPECT_TRUE(fired) << name;
        }
        game.gc().ToEntryPhase(0.1f, false);  // the diamond does this at a real clear
        ASSERT_TRUE(game.RunUntilPhase(phase::ENTRY, 600));
        // The banner is given one frame in the new phase to be taken down.
        game.Frames(1);
        EXPECT_FALSE(banner.IsShown());
    }
}

TEST(Feedback, TheContinueIsDrawnDownThenRisingThenGlidingWhileItsStateKeepsItsOldSteps) {
    TestGame game(450, 800, SavedProgress(3, 3));
    IntoPlay(game);
    auto& player = SceneComponent<PlayerBehaviour>("Player");
    auto& anim = SceneComponent<Animator>("Player");
    player.IsDead(true);
    ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 120));
    EXPECT_EQ(anim.GetInteger("state"), PlayerBehaviour::DEAD);
    game.gc().IsContinuing(true);
    game.Frames(2);
    ASSERT_TRUE(player.IsContinue());
    const double began = Time::Now();
    // The animator's "state" and the player's State() are compared separately because they part
    // ways during a continue: at 1.0 s the character is drawn rising while its state is still
    // DEAD, and at 1.9 s it is drawn rising while the state is already IDLE.
    struct Step {
        double at;
        int drawn;
        int state;
    };
    // The times must ascend, as RunUntil only moves forward; each step is read on the first frame
    // at or after its time.
    for (const Step s : {Step{0.3, PlayerBehaviour::DEAD, PlayerBehaviour::DEAD}, Step{1.0, PlayerBehaviour::ANIM_RISE, PlayerBehaviour::DEAD},
                         Step{1.9, PlayerBehaviour::ANIM_RISE, PlayerBehaviour::IDLE},
                         Step{2.5, PlayerBehaviour::ANIM_GLIDE, PlayerBehaviour::JUMP}}) {
        game.RunUntil([&] { return Time::Now() - began >= s.at; });
        EXPECT_EQ(anim.GetInteger("state"), s.drawn) << s.at;
        EXPECT_EQ(player.State(), s.state) << s.at;
    }
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 120));
    game.Frames(2);
    // Back in play the drawn value has to follow the state again; a leftover ANIM_GLIDE would show
    // here.
    EXPECT_EQ(anim.GetInteger("state"), player.State());
}
