// The play field's rules on the real main scene: the hand-over between depths, the cameras,
// the continue motion, the on-screen stick and the effects.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameController.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/SaveManager.h"
#include "game/stage/StageManager.h"
#include "game/view/Effect01Behaviour.h"
#include "game/view/Effect02Behaviour.h"
#include "game/view/MainCameraBehaviour.h"
#include "tests/support/TestGame.h"


TEST(PlayField, TheHandOverKeepsTheOffsetFromTheRoundedColumn) {
    struct Case {
        float x, offset;
    };
    for (const Case c : {Case{45.5f, -0.5f}, Case{46.5f, 0.5f}, Case{45.2f, 0.2f}}) {
        TestGame game(450, 800, SavedProgress(1, 1));
        IntoPlay(game);
        const Vec2 next = StageManager::Instance().GetStartPos(1, 1);
        SceneComponent<PlayerBehaviour>("Player").SetPos({c.x, -100});
        game.gc().GoToNextDepth();
        EXPECT_NEAR(SceneObject("Player").transform().position().x, next.x + c.offset, 1e-4f) << c.x;
        EXPECT_NEAR(SceneObject("Player").transform().position().y, next.y, 1e-4f);
    }
}

TEST(PlayField, TheCameraTargetsTheRoundedColumnAndEasesThere) {
    TestGame game(450, 800, SavedProgress(1, 1));
    IntoPlay(game);
    auto& camera = SceneComponent<MainCameraBehaviour>("MainCamera");
    for (const auto& [x, target] : {std::pair{44.5f, 44.0f}, std::pair{45.5f, 46.0f}, std::pair{18.4f, 18.0f}}) {
        SceneComponent<PlayerBehaviour>("Player").SetPos({x, -90});
        game.gc().PrepareNextDepth();
        EXPECT_EQ(camera.TargetPosX(), target) << x;
    }
    camera.SetTargetPosX(19.0f);  // one unit away from the column centre 18
    Time::SetScale(1.0f);
    game.Frames(1);
    EXPECT_NEAR(SceneObject("MainCamera").transform().position().x, 18.0f + 1.0f / 6.0f, 1e-4f);
    game.Frames(60);
    EXPECT_EQ(SceneObject("MainCamera").transform().position().x, 19.0f);  // snapped once within 0.01
}

TEST(PlayField, TheCameraFollowsDownOnlyExceptDuringAContinue) {
    TestGame game(450, 800, SavedProgress(3, 3));
    IntoPlay(game);
    auto& body = SceneComponent<Rigidbody2D>("Player");
    const float startY = SceneObject("MainCamera").transform().position().y;
    body.velocity({0, 8});  // a jump: the camera does not follow up
    game.Frames(10);
    EXPECT_EQ(SceneObject("MainCamera").transform().position().y, startY);
    SceneComponent<PlayerBehaviour>("Player").IsDead(true);
    ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 120));
    game.gc().IsContinuing(true);  // as a watched rewarded ad does
    game.Frames(150);              // 2.5 s into the continue: risen 20 units
    EXPECT_GT(SceneObject("MainCamera").transform().position().y, startY + 10.0f);
}

TEST(PlayField, TheContinueRisesGlidesOverTheStartColumnAndPlaysOn) {
    TestGame game(450, 800, SavedProgress(3, 3));
    IntoPlay(game);
    auto& player = SceneComponent<PlayerBehaviour>("Player");
    game.Frames(60);  // standing on the start piece
    const Vec2 start = StageManager::Instance().GetStartPos(3, 0);
    player.SetPos({start.x + 6.5f, start.y - 15.5f});  // just above the right chute's needles, 17 rows down
    game.Frames(1);
    player.IsDead(true);
    ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 120));
    const Vec3 died = SceneObject("Player").transform().position();
    game.gc().IsContinuing(true);
    game.Frames(2);
    ASSERT_TRUE(player.IsContinue());
    const double began = Time::Now();
    game.RunUntil([&] { return Time::Now() - began >= 2.2; });
    EXPECT_NEAR(SceneObject("Player").transform().position().y, died.y + 20.0f, 0.05f);  // risen, not yet moved sideways
    EXPECT_NEAR(SceneObject("Player").transform().position().x, died.x, 0.05f);
    ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 90));
    EXPECT_NEAR(SceneObject("Player").transform().position().x, start.x, 0.3f);  // over the start column
    EXPECT_LT(SceneObject("Player").transform().localScale().x, 0.0f);        // it glided left
    EXPECT_FALSE(player.IsDead());
    EXPECT_EQ(SceneComponent<Rigidbody2D>("Player").gravityScale(), PlayerBehaviour::_GRAVITY_SCALE);
    EXPECT_EQ(game.gc().ContinueCount(), 0);  // the window raises it, not the motion
}

TEST(PlayField, TheStickKnobFollowsTheFingerDuringPlay) {
    TestGame game(450, 800, SavedProgress(1, 1));
    IntoPlay(game);
    game.Frames(2);
    ASSERT_TRUE(SceneObject("Canvas/ControllerUi").activeInHierarchy());
    auto& knob = SceneComponent<RectTransform>("ControllerUi/TopSp");
    Input::QueueDown({300, 200});
    game.Frames(1);
    Input::QueueMove({300 - 450 * 0.25f, 200});
    game.Frames(1);
    EXPECT_NEAR(knob.anchoredPosition().x, -40.0f, 1e-3f);
    Input::QueueMove({300 - 450 * 0.6f, 200});
    game.Frames(1);
    EXPECT_NEAR(knob.anchoredPosition().x, -80.0f, 1e-3f);
    Input::QueueUp();
    game.Frames(1);
    EXPECT_EQ(knob.anchoredPosition().x, 0.0f);
}

TEST(PlayField, AFingerThatWentDownOnTheUiSteersFromItsOwnPressOnceTheUiHasGone) {
    TestGame game(450, 800, SavedProgress(1, 1));
    IntoPlay(game);
    game.Frames(2);
    // A panel that takes the press, as a tile of the wipe does, gone while the finger stays.
    GameObject& panel = SceneManager::Instance().ActiveScene()->CreateObject("Panel", &SceneObject("Canvas"));
    panel.AddComponent<RectTransform>(RectTransformDef::Stretch());
    panel.AddComponent<UiImage>().raycastTarget = true;
    game.Frames(1);
    Input::QueueDown({300, 200});
    game.Frames(1);
    panel.SetActive(false);
    Input::QueueMove({200, 200});  // slid to the left of where it went down
    game.Frames(10);
    EXPECT_LT(SceneObject("Player").transform().localScale().x, 0.0f);  // it runs left
    Input::QueueUp();
    game.Frames(1);
}

TEST(PlayField, TheStickRestsFaintAndShowsInFullWhileAFingerIsDown) {
    TestGame game(450, 800, SavedProgress(1, 1));
    IntoPlay(game);
    game.Frames(2);
    const auto opacities = [] {
        std::vector<float> a;
        for (const char* part : {"ControllerUi", "ControllerUi/TopSp", "ControllerUi/ArrowLeft", "ControllerUi/ArrowRight"}) {
            a.push_back(SceneComponent<Graphic>(part).color.a);
        }
        return a;
    };
    const std::vector<float> rest = opacities();
    for (const float a : rest) EXPECT_LT(a, 0.3f);  // a hint of a control, not a block of the stage
    Input::QueueDown({300, 200});
    game.Frames(1);
    const std::vector<float> held = opacities();
    EXPECT_GE(held[1], 0.6f);  // the knob as plain as it ever was
    for (std::size_t i = 0; i < held.size(); ++i) EXPECT_GT(held[i], 2.0f * rest[i]) << i;
    Input::QueueUp();
    game.Frames(1);
    EXPECT_EQ(opacities(), rest);
}

TEST(PlayField, ClearBurstsPopInWithTheirEasing) {
    TestGame game;
    Scene& scene = *SceneManager::Instance().ActiveScene();
    GameObject& a = scene.CreateObject("A");
    auto& one = a.AddComponent<Effect01Behaviour>();
    GameObject& b = scene.CreateObject("B");
    auto& two = b.AddComponent<Effect02Behaviour>();
    game.Frames(1);
    one.Show();
    two.Show();
    game.Frames(18);  // 0.3 s
    EXPECT_NEAR(a.transform().localScale().x, 6.0f, 1e-3f);
    EXPECT_NEAR(b.transform().localScale().x, 1.75f, 1e-3f);
    game.Frames(19);  // the first frame at or after 0.6 s
    EXPECT_EQ(one.State(), AbstractEffectBehaviour::LOOP);
    EXPECT_EQ(a.transform().localScale().x, 8.0f);
    one.Hide();
    game.Frames(1);
    EXPECT_EQ(a.transform().localScale().x, 0.0f);
    EXPECT_FALSE(a.activeSelf());
}
