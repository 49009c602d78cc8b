// Sound requests: forwarding, the per-effect interval, delays on game time, bad ids.

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "game/services/SoundManager.h"
#include "game/view/BgmList.h"
#include "game/view/SeList.h"
#include "game/view/SoundBehaviour.h"
#include "tests/support/TestGame.h"

namespace {

struct SoundFixture : ::testing::Test {
    HeadlessBackend backend{50, 450, 800};  // 0.02 s per frame
    FrameLoop loop{backend};
    // Held by pointer so that SetUp can create it after the services are reset and TearDown can
    // drop it after the engine context.
    std::unique_ptr<TraceRecorder> trace;

    void SetUp() override {
        ResetAllServices();
        trace = std::make_unique<TraceRecorder>();
        SceneManager::Instance().Register("Sound", [](Scene& s) {
            // The smallest scene that can sound: one object with separate audio sources for music
            // and effects, tied together by SoundBehaviour.
            GameObject& o = s.CreateObject("Sound");
            auto& bgm = o.AddComponent<BgmList>();
            bgm.audioSource = &o.AddComponent<AudioSource>();
            auto& se = o.AddComponent<SeList>();
            se.audioSource = &o.AddComponent<AudioSource>();
            auto& sound = o.AddComponent<SoundBehaviour>();
            sound.bgm = &bgm;
            sound.se = &se;
        });
        SceneManager::Instance().LoadScene("Sound");
        // One frame runs the loaded scene, and the trace is then cleared so that each test counts
        // from zero. The tests therefore begin 0.02 s after the effect table is built.
        loop.RunFrame();
        trace->Clear();
    }
    void TearDown() override {
        EngineContext::Reset();
        trace.reset();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    // Counts effects that really played. A dropped request leaves no event in the trace, so it is
    // not counted.
    int Played(int id) const {
        int n = 0;
        for (const auto& e : trace->Of("se")) n += e["id"] == id ? 1 : 0;
        return n;
    }
};

}  // namespace

// A plain test without the fixture, so no scene with a Sound object is loaded.
TEST(SoundManager, WithoutASoundObjectEveryRequestLogsAndIsDropped) {
    ResetAllServices();
    LogCapture log;
    SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f);
    SoundManager::Instance().PauseBgm(true);
    EXPECT_EQ(log.Count(LogSeverity::Error, "Sound is null."), 2);
}

TEST_F(SoundFixture, EachEffectWaitsForItsIntervalAfterTheTableIsBuilt) {
    SoundManager& sound = SoundManager::Instance();
    // The interval runs from the building of the table, as if each effect had just played then. At
    // 0.02 s the 2 s of this one have not passed, while the 0.01 s of the next have.
    sound.PlaySe(SeList::ID_015, 0.0f);  // 0.02 s after creation, interval 2 s
    sound.PlaySe(SeList::ID_030, 0.0f);  // interval 0.01 s
    EXPECT_EQ(Played(SeList::ID_015), 0);
    EXPECT_EQ(Played(SeList::ID_030), 1);
    Frames(100);  // 2.02 s after creation
    // The dropped request was not kept for later, so the effect has to be asked for again.
    sound.PlaySe(SeList::ID_015, 0.0f);
    EXPECT_EQ(Played(SeList::ID_015), 1);
}

TEST_F(SoundFixture, RequestsInsideTheIntervalAreDropped) {
    SoundManager& sound = SoundManager::Instance();
    // One second lets the intervals that run from the building of the table pass first, so the
    // drops below come from the earlier requests.
    Frames(50);
    sound.PlaySe(SeList::ID_030, 0.0f);
    sound.PlaySe(SeList::ID_030, 0.0f);  // same frame: one sound
    Frames(1);
    sound.PlaySe(SeList::ID_030, 0.0f);  // 0.02 s later: overlaps
    // Two of the three: the repeat in the same frame is dropped, and the one 0.02 s later is past
    // the interval of 0.01 s.
    EXPECT_EQ(Played(SeList::ID_030), 2);
    sound.PlaySe(SeList::ID_006, 0.0f);
    Frames(15);  // 0.3 s
    sound.PlaySe(SeList::ID_006, 0.0f);
    EXPECT_EQ(Played(SeList::ID_006), 1);
}

TEST_F(SoundFixture, DelayedEffectsWaitOnGameTimeAndAreTestedWhenTheyPlay) {
    SoundManager& sound = SoundManager::Instance();
    sound.PlaySe(SeList::ID_031, 1.0f);
    sound.PlaySe(SeList::ID_016, 1.0f);  // interval 2 s not passed one second later: dropped then
    // With the scale at 0 game time stands still, so 200 frames, 4 s at normal speed, do not use
    // up the delay of 1 s.
    Time::SetScale(0.0f);
    Frames(200);
    EXPECT_EQ(Played(SeList::ID_031), 0);
    Time::SetScale(1.0f);
    // 51 frames are 1.02 s, one frame more than the delay.
    Frames(51);
    EXPECT_EQ(Played(SeList::ID_031), 1);
    EXPECT_EQ(Played(SeList::ID_016), 0);
    sound.PlaySe(SeList::ID_031, -1.0f);  // a negative delay plays nothing
    Frames(5);
    EXPECT_EQ(Played(SeList::ID_031), 1);
}

TEST_F(SoundFixture, IdsOutsideTheTableAreRejected) {
    LogCapture log;
    // One id above the allowed range and one below it; the log message ends with the id that was
    // refused.
    SoundManager::Instance().PlaySe(14, 0.0f);
    SoundManager::Instance().PlaySe(-1, 0.0f);
    EXPECT_EQ(log.Count(LogSeverity::Error, "ID not allowed.14"), 1);
    EXPECT_EQ(log.Count(LogSeverity::Error, "ID not allowed.-1"), 1);
    EXPECT_TRUE(trace->Of("se").empty());
}

TEST_F(SoundFixture, TheAmbientEffectComesAboutEveryTenSeconds) {
    Frames(50 * 600);  // ten minutes
    const int ambient = Played(SeList::ID_025);
    // At most one per 10 s; after each, requests are dropped for 10 s and the next comes
    // 10 s later on average, so about one per 20 s.
    EXPECT_GE(ambient, 15);
    // 60 is the most that fits, 600 s at one per 10 s. About 30 are expected, and the lower bound
    // of 15 is half of that, which leaves room for chance.
    EXPECT_LE(ambient, 60);
}
