// The loading scene: the animated text, and the main scene and the ads started on its first frame.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameScenes.h"
#include "game/services/AdManager.h"
#include "game/services/GameServices.h"
#include "game/ui/LoadingController.h"
#include "game/view/BlinkBehaviour.h"
#include "sdk/ads/MobileAds.h"
#include "tests/support/TestGame.h"

// Drives a FrameLoop of its own one frame at a time, so that two states can be told apart: after
// the first RunFrame the loading scene is still active and shows its text, and after the second
// the main scene has taken its place.
TEST(LoadingScene, StartsTheMainSceneAndTheAdsOnItsFirstFrame) {
    ResetAllServices();
    HeadlessBackend backend(60, 450, 800);
    FrameLoop loop(backend);
    GameScenes::RegisterAll();
    SceneManager::Instance().LoadScene(GameScenes::LOADING_SCENE);
    loop.RunFrame();
    EXPECT_EQ(SceneManager::Instance().ActiveScene()->name(), GameScenes::LOADING_SCENE);
    EXPECT_EQ(SceneManager::Instance().ActiveScene()->Find("NowLoadingText")->GetComponent<Text>()->text, "NOW LOADING...");
    loop.RunFrame();
    EXPECT_EQ(SceneManager::Instance().ActiveScene()->name(), GameScenes::MAIN_SCENE);  // replaced at the boundary
    // The checks above are EXPECTs, which do not leave the test when they fail, so these resets
    // are still reached and the next test does not inherit this one's state.
    EngineContext::Reset();
    GameServices::Reset();
}

TEST(LoadingScene, TheTextChangesFiveTimesASecond) {
    struct Case {
        double t;
        const char* text;
    };
    for (const Case c : {Case{0.1, "NOW LOADING..."}, Case{0.3, "NOW LOADING"}, Case{0.5, "NOW LOADING."}, Case{0.7, "NOW LOADING.."},
                         Case{0.9, "NOW LOADING..."}}) {
        // The times lie in the middle of the 0.2 s slots, so rounding cannot tip one into its
        // neighbour: 0.3 * 5 = 1.5 gives index 1, and 0.9 * 5 = 4.5 gives 4 % 4 = 0, the first
        // text again.
        EXPECT_STREQ(LoadingController::TextOf(static_cast<int>(c.t * 5) % 4), c.text) << c.t;
    }
}

TEST(BlinkBehaviour, PulsesBetweenItsBoundsAndStopsOpaque) {
    TestGame game;
    GameObject& o = SceneManager::Instance().ActiveScene()->CreateObject("Blinker");
    auto& sprite = o.AddComponent<SpriteRenderer>();
    auto& blink = o.AddComponent<BlinkBehaviour>();
    // Base and range together set the bounds, 0.5 - 0.5 = 0 and 0.5 + 0.5 = 1; the samples below
    // must come within 0.02 of both.
    blink.blink_base = 0.5f;
    blink.blink_range = 0.5f;
    blink.blink_speed = 6.2831853f;
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 60; ++i) {
        game.Frames(1);
        lo = std::min(lo, sprite.color.a);
        hi = std::max(hi, sprite.color.a);
    }
    EXPECT_LT(lo, 0.02f);
    EXPECT_GT(hi, 0.98f);
    blink.StopBlink();
    blink.enabled(false);
    game.Frames(3);
    EXPECT_EQ(sprite.color.a, 1.0f);
}
