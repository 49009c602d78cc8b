// Tweens and sequences of anchored positions on game time: timing, easing, completion
// callbacks, pausing and targets that go away.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sequence.h"
#include "engine/ui/Tween.h"
#include "engine/ui/Tweener.h"
#include "tests/support/TestGame.h"

namespace {

// A running scene at 60 frames per second with two UI rectangles, A and B, at (0, 100).
struct TweenFixture : ::testing::Test {
    HeadlessBackend backend{60, 450, 800};
    FrameLoop loop{backend};
    Scene* scene = nullptr;
    RectTransform* a = nullptr;
    RectTransform* b = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        ResetAllServices();
        SceneManager::Instance().Register("Tweens", [this](Scene& s) {
            GameObject& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            a = &s.CreateObject("A", &canvas).AddComponent<RectTransform>(RectTransformDef::At({0.5f, 0.5f}, {0, 100}, {10, 10}));
            b = &s.CreateObject("B", &canvas).AddComponent<RectTransform>(RectTransformDef::At({0.5f, 0.5f}, {0, 100}, {10, 10}));
        });
        SceneManager::Instance().LoadScene("Tweens");
        loop.RunFrame();
        scene = SceneManager::Instance().ActiveScene();
    }
    void TearDown() override { EngineContext::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    std::function<void()> Note(const std::string& what) {
        return [this, what] { events.push_back(what + "@" + std::to_string(Time::FrameCount())); };
    }
};

TEST(TweenEase, CurvesCoverTheRightShareOfTheWay) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},    {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutQuad, 0.25f, 0.4375f}, {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InOutQuad, 0.75f, 0.875f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Tween::Evaluate(c.ease, c.t), c.expected, 1e-6f) << static_cast<int>(c.ease) << " at " << c.t;
        EXPECT_EQ(Tween::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Tween::Evaluate(c.ease, 1.0f), 1.0f);
    }
}

TEST_F(TweenFixture, ATweenEndsExactlyWhenItsTimeIsReachedAndCallsBackOnce) {
    const std::int64_t start = Time::FrameCount();
    Tween::AnchorPosX(*a, 100, 1.0f).SetEase(Ease::OutQuad).OnComplete(Note("done"));
    Frames(30);  // half the time
    EXPECT_NEAR(a->anchoredPosition().x, 75.0f, 1e-3f);
    EXPECT_EQ(a->anchoredPosition().y, 100.0f);  // the other axis is left alone
    Frames(29);
    EXPECT_LT(a->anchoredPosition().x, 100.0f);
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(a->anchoredPosition().x, 100.0f);  // exactly the target, in the 60th frame
    EXPECT_EQ(events, (std::vector<std::string>{"done@" + std::to_string(start + 60)}));
    Frames(10);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(scene->FindSystem<Tweener>()->PlayingCount(), 0u);
}

TEST_F(TweenFixture, ADelayWaitsAndTheStartValueIsReadWhenTheMoveBegins) {
    Tween::AnchorPosY(*a, 0, 0.5f).SetDelay(0.5f);
    Frames(15);
    EXPECT_EQ(a->anchoredPosition().y, 100.0f);
    a->anchoredPosition({0, 200});  // moved by someone else during the delay
    Frames(30);                     // 0.75 s: halfway through the move
    EXPECT_NEAR(a->anchoredPosition().y, 100.0f, 1e-3f);
    Frames(15);
    EXPECT_EQ(a->anchoredPosition().y, 0.0f);
}

TEST_F(TweenFixture, ASequenceWaitsThenMovesThenCallsBack) {
    const std::int64_t start = Time::FrameCount();
    b->anchoredPosition({7.3f, 0});
    Sequence::Create(*scene)
        .AppendInterval(0.3f)
        .Append(Tween::AnchorPosY(*a, 0, 0.5f).SetEase(Ease::OutQuad).OnComplete(Note("move")))
        .AppendInterval(0.2f)
        .Append(Tween::AnchorPosX(*b, -1.1f, 0.1f))
        .OnComplete(Note("sequence"));
    Frames(18);  // 0.3 s: the wait is over, the move has not begun
    EXPECT_EQ(a->anchoredPosition().y, 100.0f);
    Frames(15);  // 0.55 s: half the move
    EXPECT_NEAR(a->anchoredPosition().y, 25.0f, 1e-3f);
    Frames(15);  // 0.8 s
    EXPECT_EQ(a->anchoredPosition().y, 0.0f);
    EXPECT_EQ(b->anchoredPosition().x, 7.3f);  // still waiting its turn
    Frames(18);  // 1.1 s
    EXPECT_EQ(b->anchoredPosition().x, -1.1f);  // exactly: 7.3 + (-1.1 - 7.3) x 1 is not -1.1 in floats
    EXPECT_EQ(events, (std::vector<std::string>{"move@" + std::to_string(start + 48),
                                                "sequence@" + std::to_string(start + 66)}));
}

TEST_F(TweenFixture, NothingMovesAtTimeScaleZero) {
    Sequence::Create(*scene).AppendInterval(0.25f).Append(Tween::AnchorPosX(*a, 100, 0.5f)).OnComplete(Note("done"));
    Frames(30);  // 0.25 s into the move
    const float paused = a->anchoredPosition().x;
    EXPECT_NEAR(paused, 50.0f, 1e-3f);
    Time::SetScale(0.0f);
    Frames(600);
    EXPECT_EQ(a->anchoredPosition().x, paused);
    EXPECT_TRUE(events.empty());
    Time::SetScale(1.0f);
    Frames(14);
    EXPECT_LT(a->anchoredPosition().x, 100.0f);
    Frames(1);
    EXPECT_EQ(a->anchoredPosition().x, 100.0f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenFixture, ACallbackMayStartTheNextTweenWhichCountsFromThen) {
    // A carousel: each step waits, slides, then starts the next step from its callback.
    int steps = 0;
    std::function<void()> step = [&] {
        ++steps;
        a->anchoredPosition({50, 100});
        if (steps < 3) Tween::AnchorPosX(*a, 0, 0.35f).SetDelay(2.5f).SetEase(Ease::OutQuad).OnComplete(step);
    };
    const std::int64_t start = Time::FrameCount();
    Tween::AnchorPosX(*a, 0, 0.35f).SetDelay(2.5f).OnComplete(step);
    Frames(171);  // 2.85 s
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(a->anchoredPosition().x, 50.0f);  // the callback ran after the final value
    Frames(170);
    EXPECT_EQ(steps, 1);
    Frames(1);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(Time::FrameCount(), start + 342);
}

TEST_F(TweenFixture, ATweenWhoseTargetIsDestroyedIsDroppedSilently) {
    Tween::AnchorPosX(*a, 100, 0.5f).OnComplete(Note("alone"));
    Sequence::Create(*scene)
        .Append(Tween::AnchorPosX(*b, 10, 0.1f))
        .Append(Tween::AnchorPosX(*a, 100, 0.5f))
        .OnComplete(Note("sequence"));
    Frames(6);
    scene->Destroy(a->gameObject());
    Frames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(b->anchoredPosition().x, 10.0f);  // the part before it did run
    EXPECT_EQ(scene->FindSystem<Tweener>()->PlayingCount(), 0u);
}

TEST_F(TweenFixture, ATargetDestroyedAfterTheTweensRanInItsFrameIsForgotten) {
    // A's tween runs first in the frame; then the callback of B's destroys A, which goes
    // away at the end of that frame.
    Tween::AnchorPosX(*a, 100, 0.5f).OnComplete(Note("a"));
    Tween::AnchorPosX(*b, 10, 0.1f).OnComplete([this] { scene->Destroy(a->gameObject()); });
    Frames(60);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(scene->Find("A"), nullptr);
}

TEST_F(TweenFixture, AKilledTweenStopsWhereItIs) {
    Tween t = Tween::AnchorPosX(*a, 100, 1.0f).OnComplete(Note("done"));
    Sequence s = Sequence::Create(*scene).AppendInterval(0.1f).Append(Tween::AnchorPosY(*b, 0, 1.0f)).OnComplete(Note("seq"));
    Frames(30);
    t.Kill();
    s.Kill();
    const Vec2 at = a->anchoredPosition();
    const Vec2 bt = b->anchoredPosition();
    Frames(60);
    EXPECT_EQ(a->anchoredPosition(), at);
    EXPECT_EQ(b->anchoredPosition(), bt);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(events.empty());
}

}  // namespace
