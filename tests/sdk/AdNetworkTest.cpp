// The ad network stand-in: loads, shows, rewards and closes on its own thread, timed on a
// stepped clock so that every frame sees exactly the events due by then.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Trace.h"
#include "sdk/SdkContext.h"
#include "sdk/ads/AdDisplay.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"

using ads::AdKind;
using ads::AdNetworkSettings;
using ads::MainThreadDispatcher;
using ads::MobileAds;

namespace {

constexpr double kFrame = 1.0 / 60.0;

AdNetworkSettings Settings(double fill, double load = 0.5, double length = 3.0, bool reward = true) {
    AdNetworkSettings s;
    s.initSeconds = 1.0;
    s.fill = fill;
    s.loadSeconds = load;
    s.lengthSeconds = length;
    s.rewardWatched = reward;
    return s;
}

class FakeDisplay : public ads::AdDisplay {
public:
    void AdOpened(AdKind kind, double lengthSeconds, bool rewarded) override {
        log.push_back(std::string("opened ") + ads::AdKindName(kind) + " " + std::to_string(lengthSeconds) +
                      (rewarded ? " rewarded" : ""));
    }
    void AdClosed(AdKind kind) override { log.push_back(std::string("closed ") + ads::AdKindName(kind)); }
    std::vector<std::string> log;
};

// Drives the network as the frame loop does: the clock moves by one frame, Poll, Drain.
// Handlers note the thread they ran on and queue a step that notes the event and its frame.
class AdNetworkTest : public ::testing::Test {
protected:
    // Also run at the start of each case of a table.
    void SetUp() override {
        EXPECT_FALSE(tracedOffTheMainThread_);  // of the case before, in a table
        SdkContext::Reset();
        MainThreadDispatcher::Instance().Clear();
        clock_ = 0.0;
        frame_ = 0;
        steps_.clear();
        handlerThreads_.clear();
        MobileAds::Instance().SetClock([this] { return clock_; });
        adTrace_.clear();
        tracedOffTheMainThread_ = false;
        Trace::SetWriter([this, main = std::this_thread::get_id()](const char* ev, const Trace::Fields& f) {
            if (std::this_thread::get_id() != main) tracedOffTheMainThread_ = true;
            if (std::string(ev) == "ad") adTrace_.push_back(f["kind"].get<std::string>() + " " + f["what"].get<std::string>());
        });
    }
    void TearDown() override {
        SdkContext::Reset();
        MainThreadDispatcher::Instance().Clear();
        Trace::ClearWriter();
        EXPECT_FALSE(tracedOffTheMainThread_);
    }

    void Frame() {
        ++frame_;
        clock_ += kFrame;
        MobileAds::Instance().Poll();
        MainThreadDispatcher::Instance().Drain();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // A handler as the game writes one: it only queues a step. A slow one takes its time
    // first, as a busy network thread would.
    std::function<void()> Note(const std::string& what, bool slow = false) {
        return [this, what, slow] {
            if (slow) std::this_thread::sleep_for(std::chrono::microseconds(500));
            NoteThread();
            MainThreadDispatcher::Instance().Enqueue([this, what] { steps_.push_back(what + "@" + std::to_string(frame_)); });
        };
    }
    void NoteThread() {
        std::lock_guard<std::mutex> lock(threadsMutex_);
        handlerThreads_.push_back(std::this_thread::get_id());
    }
    template <class Ad>
    void Subscribe(Ad& ad) {
        ad.OnAdLoaded += Note("loaded");
        ad.OnAdFailedToLoad += [n = Note("failed")](const ads::AdError&) { n(); };
        ad.OnAdOpening += Note("opening");
        ad.OnAdClosed += Note("closed");
    }
    void SubscribeReward(ads::RewardedAd& ad) {
        ad.OnUserEarnedReward += [n = Note("reward")](const ads::AdReward&) { n(); };
    }
    bool AllHandlersOffTheMainThread() {
        std::lock_guard<std::mutex> lock(threadsMutex_);
        for (const auto& id : handlerThreads_) {
            if (id == std::this_thread::get_id()) return false;
        }
        return !handlerThreads_.empty();
    }
    // The trace's `ad` lines as "kind what".
    const std::vector<std::string>& AdTrace() const { return adTrace_; }

    double clock_ = 0.0;
    int frame_ = 0;
    std::vector<std::string> steps_;
    std::mutex threadsMutex_;
    std::vector<std::thread::id> handlerThreads_;
    std::vector<std::string> adTrace_;
    std::atomic<bool> tracedOffTheMainThread_{false};
};

}  // namespace

TEST_F(AdNetworkTest, ALoadFillsOrFailsWhenItsTimeIsUpOnTheNetworkThread) {
    struct Case {
        double fill;
        const char* outcome;
        bool loaded;
    };
    for (const Case c : {Case{1.0, "loaded", true}, Case{0.0, "failed", false}}) {
        SCOPED_TRACE(c.outcome);
        SetUp();
        MobileAds::Instance().Configure(Settings(c.fill, 0.5));
        ads::InterstitialAd ad("unit");
        Subscribe(ad);
        ad.LoadAd(ads::AdRequest::Builder().Build());
        Frames(29);  // 0.483 s
        EXPECT_TRUE(steps_.empty());
        EXPECT_FALSE(ad.IsLoaded());
        Frame();  // 0.5 s: raised inside this frame's Poll, handled by its Drain
        EXPECT_EQ(steps_, (std::vector<std::string>{std::string(c.outcome) + "@30"}));
        EXPECT_EQ(ad.IsLoaded(), c.loaded);
        EXPECT_TRUE(AllHandlersOffTheMainThread());
        EXPECT_EQ(AdTrace(), (std::vector<std::string>{"interstitial requested", std::string("interstitial ") + c.outcome}));
    }
}

TEST_F(AdNetworkTest, FillDrawsAndEventFramesRepeatWithTheSeed) {
    // Forty ads requested a frame apart, with slow handlers and a main thread that sometimes
    // dawdles; what fills, and the frame each outcome is handled in, depend on the seed only.
    const auto run = [this](std::uint64_t seed) {
        SetUp();
        AdNetworkSettings s = Settings(0.5, 0.25);
        MobileAds::Instance().Configure(s, seed);
        std::vector<std::unique_ptr<ads::RewardedAd>> all;
        for (int i = 0; i < 40; ++i) {
            auto ad = std::make_unique<ads::RewardedAd>("unit");
            ad->OnAdLoaded += Note("loaded" + std::to_string(i), true);
            ad->OnAdFailedToLoad += [n = Note("failed" + std::to_string(i), true)](const ads::AdError&) { n(); };
            ad->LoadAd(ads::AdRequest::Builder().Build());
            all.push_back(std::move(ad));
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(i % 3 == 0 ? 300 : 0));  // a busy machine
        }
        Frames(30);
        return steps_;
    };
    const auto first = run(7);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
    int filled = 0;
    for (const auto& s : first) filled += s.rfind("loaded", 0) == 0 ? 1 : 0;
    EXPECT_GT(filled, 8);
    EXPECT_LT(filled, 32);
    // Each outcome comes exactly 15 frames (0.25 s) after its request.
    EXPECT_EQ(first.front().substr(first.front().find('@')), "@15");
    EXPECT_EQ(first.back().substr(first.back().find('@')), "@54");
}

TEST_F(AdNetworkTest, AShownAdOpensAtOnceAndClosesByItselfAfterItsLength) {
    struct Case {
        const char* name;
        bool rewarded;
        bool rewardWatched;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {"interstitial", false, true, {"opening@2", "closed@61", "late closed@61"}},
        {"rewarded, watched", true, true, {"opening@2", "reward@61", "closed@61", "late closed@61"}},
        {"rewarded, closed early", true, false, {"opening@2", "closed@61", "late closed@61"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MobileAds::Instance().Configure(Settings(1.0, 0.0, 1.0, c.rewardWatched));
        std::unique_ptr<ads::InterstitialAd> interstitial;
        std::unique_ptr<ads::RewardedAd> rewarded;
        if (c.rewarded) {
            rewarded = std::make_unique<ads::RewardedAd>("unit");
            rewarded->OnAdOpening += Note("opening");
            SubscribeReward(*rewarded);
            rewarded->OnAdClosed += Note("closed");
            rewarded->LoadAd(ads::AdRequest::Builder().Build());
        } else {
            interstitial = std::make_unique<ads::InterstitialAd>("unit");
            interstitial->OnAdOpening += Note("opening");
            interstitial->OnAdClosed += Note("closed");
            interstitial->LoadAd(ads::AdRequest::Builder().Build());
        }
        Frame();  // a load of 0 s fills in the next frame
        steps_.clear();
        if (rewarded) {
            ASSERT_TRUE(rewarded->IsLoaded());
            rewarded->Show();
            rewarded->OnAdClosed += Note("late closed");  // subscribed right after the show
            EXPECT_FALSE(rewarded->IsLoaded());
        } else {
            ASSERT_TRUE(interstitial->IsLoaded());
            interstitial->Show();
            interstitial->OnAdClosed += Note("late closed");
            EXPECT_FALSE(interstitial->IsLoaded());
        }
        Frames(70);
        EXPECT_EQ(steps_, c.steps);
        const std::string kind = c.rewarded ? "rewarded " : "interstitial ";
        std::vector<std::string> expected = {kind + "requested", kind + "loaded", kind + "opening"};
        if (c.rewarded && c.rewardWatched) expected.push_back(kind + "reward");
        expected.push_back(kind + "closed");
        EXPECT_EQ(AdTrace(), expected);
        EXPECT_TRUE(AllHandlersOffTheMainThread());
    }
}

TEST_F(AdNetworkTest, TheDisplayCountsDownAndClosingEarlyGrantsNothing) {
    MobileAds::Instance().Configure(Settings(1.0, 0.0, 3.0, true));
    FakeDisplay display;
    MobileAds::Instance().SetDisplay(&display);
    ads::RewardedAd ad("unit");
    Subscribe(ad);
    SubscribeReward(ad);
    ad.LoadAd(ads::AdRequest::Builder().Build());
    Frame();
    ad.Show();
    EXPECT_FALSE(MobileAds::Instance().IsAdShown());
    Frame();
    EXPECT_EQ(display.log, (std::vector<std::string>{"opened rewarded 3.000000 rewarded"}));
    EXPECT_TRUE(MobileAds::Instance().IsAdShown());
    Frames(60);
    EXPECT_NEAR(MobileAds::Instance().ShownAdTimeLeft(), 3.0 - 61 * kFrame, 1e-6);  // shown at frame 1
    MobileAds::Instance().CloseShownAd();
    EXPECT_EQ(MobileAds::Instance().ShownAdTimeLeft(), 0.0);
    Frame();
    EXPECT_EQ(steps_, (std::vector<std::string>{"loaded@1", "opening@2", "closed@63"}));
    EXPECT_EQ(display.log.back(), "closed rewarded");
    EXPECT_FALSE(MobileAds::Instance().IsAdShown());
    Frames(200);  // the reward and close timed at the opening never come
    EXPECT_EQ(steps_.size(), 3u);
    MobileAds::Instance().CloseShownAd();  // nothing on screen: nothing happens
    Frame();
    EXPECT_EQ(display.log.size(), 2u);
}

TEST_F(AdNetworkTest, DestroyStopsEveryFurtherEvent) {
    struct Case {
        const char* name;
        int framesBeforeDestroy;  // loaded and shown at frame 30, on screen from 31, closes at 90
        std::vector<std::string> steps;
        std::vector<std::string> display;
    };
    const std::vector<Case> cases = {
        {"while loading", 10, {}, {}},
        {"while on screen", 40, {"loaded@30", "opening@31"}, {"opened interstitial 1.000000", "closed interstitial"}},
        {"after it closed", 100, {"loaded@30", "opening@31", "closed@90"}, {"opened interstitial 1.000000", "closed interstitial"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        MobileAds::Instance().Configure(Settings(1.0, 0.5, 1.0));
        FakeDisplay display;
        MobileAds::Instance().SetDisplay(&display);
        ads::InterstitialAd ad("unit");
        Subscribe(ad);
        ad.LoadAd(ads::AdRequest::Builder().Build());
        for (int i = 0; i < c.framesBeforeDestroy; ++i) {
            Frame();
            if (ad.IsLoaded()) ad.Show();
        }
        ad.Destroy();
        Frames(200);
        EXPECT_EQ(steps_, c.steps);
        EXPECT_EQ(display.log, c.display);
        EXPECT_FALSE(ad.IsLoaded());
        ad.LoadAd(ads::AdRequest::Builder().Build());  // a destroyed ad stays dead
        Frames(60);
        EXPECT_EQ(steps_, c.steps);
    }
}

TEST_F(AdNetworkTest, EveryInitialisationCompletesOnceAfterItsTime) {
    MobileAds::Instance().Configure(Settings(1.0));
    MobileAds::Instance().Initialize(Note("init a"));
    Frames(30);
    MobileAds::Instance().Initialize(Note("init b"));
    Frames(29);
    EXPECT_TRUE(steps_.empty());
    Frames(100);
    EXPECT_EQ(steps_, (std::vector<std::string>{"init a@60", "init b@90"}));
    EXPECT_TRUE(AllHandlersOffTheMainThread());

    AdNetworkSettings never = Settings(1.0);
    never.initSeconds.reset();
    MobileAds::Instance().Configure(never);
    MobileAds::Instance().Initialize(Note("init c"));
    Frames(6000);
    EXPECT_EQ(steps_.size(), 2u);
}

TEST_F(AdNetworkTest, ShutdownDropsWhatIsPendingAndTheNetworkStartsAgainWhenUsed) {
    MobileAds::Instance().Configure(Settings(1.0, 0.5));
    std::vector<std::unique_ptr<ads::InterstitialAd>> all;
    for (int i = 0; i < 20; ++i) {
        all.push_back(std::make_unique<ads::InterstitialAd>("unit"));
        Subscribe(*all.back());
        all.back()->LoadAd(ads::AdRequest::Builder().Build());
    }
    MobileAds::Instance().Initialize(Note("init"));
    MobileAds::Instance().Shutdown();
    Frames(120);
    EXPECT_TRUE(steps_.empty());
    EXPECT_FALSE(all.front()->IsLoaded());  // still waiting for a load the network dropped
    ads::InterstitialAd again("unit");
    Subscribe(again);
    again.LoadAd(ads::AdRequest::Builder().Build());
    Frames(30);
    EXPECT_EQ(steps_, (std::vector<std::string>{"loaded@150"}));
}

TEST_F(AdNetworkTest, WithTheSteadyClockEventsComeWithoutPolling) {
    SdkContext::Reset();  // no clock given: the machine's steady clock
    MobileAds::Instance().Configure(Settings(1.0, 0.02));
    std::atomic<int> loaded{0};
    ads::InterstitialAd ad("unit");
    ad.OnAdLoaded += [&loaded] { ++loaded; };
    ad.LoadAd(ads::AdRequest::Builder().Build());
    const auto start = std::chrono::steady_clock::now();
    while (loaded == 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(loaded, 1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
    EXPECT_TRUE(ad.IsLoaded());
}

namespace {

// The stepped clock's contract on the network's thread itself, driven as the frame loop
// drives it: the time grows by summed frame times and Advance is called once per frame.
class SteppedNetworkThreadTest : public ::testing::Test {
protected:
    void SetUp() override { network_.UseSteppedClock(true); }
    void TearDown() override { network_.Stop(); }

    void Frame() {
        ++frame_;
        now_ += kFrame;
        network_.Advance(now_);
    }
    // An action that notes its name and the frame whose Advance ran it.
    ads::AdNetworkThread::Action Note(const std::string& name, std::function<void()> then = {}) {
        return [this, name, then] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                ran_.push_back(name + "@" + std::to_string(frame_.load()));
                if (!network_.OnNetworkThread()) offTheNetworkThread_ = true;
            }
            if (then) then();
        };
    }
    std::vector<std::string> Ran() {
        std::lock_guard<std::mutex> lock(mutex_);
        return ran_;
    }

    ads::AdNetworkThread network_;
    double now_ = 0.0;
    std::atomic<int> frame_{0};
    std::mutex mutex_;
    std::vector<std::string> ran_;
    bool offTheNetworkThread_ = false;
};

}  // namespace

TEST_F(SteppedNetworkThreadTest, AnActionRunsInTheFirstFrameWhoseAdvanceReachesItsDueTime) {
    struct Case {
        const char* name;
        double due;
        int frame;  // the frame that must run it
    };
    // In order of due time, the order in which they run.
    const std::vector<Case> cases = {
        {"past", -1.0, 1},
        {"half a second", 0.5, 30},
        {"just before a second", 1.0 - 0.5e-6, 60},
        {"a second", 1.0, 60},
        {"within the tolerance after", 1.0 + 0.5e-6, 60},
        {"past the tolerance", 1.0 + 5e-6, 61},
        {"between frames 60 and 61", 1.0 + kFrame / 2, 61},
        {"two seconds", 2.0, 120},
    };
    for (const Case& c : cases) network_.Schedule(c.due, Note(c.name));
    std::vector<std::string> expected;
    for (int frame = 1; frame <= 130; ++frame) {
        Frame();
        // Scheduled from the main thread after frame 10's Advance: one due before that
        // frame's time and one between frames 10 and 11, both run by frame 11.
        if (frame == 10) {
            network_.Schedule(now_ - kFrame / 2, Note("missed by frame 10"));
            network_.Schedule(now_ + kFrame / 2, Note("before frame 11"));
        }
        for (const Case& c : cases) {
            if (c.frame == frame) expected.push_back(std::string(c.name) + "@" + std::to_string(frame));
        }
        if (frame == 11) {
            expected.push_back("missed by frame 10@11");
            expected.push_back("before frame 11@11");
        }
        // Advance has returned: everything due by its time has run, nothing else.
        ASSERT_EQ(Ran(), expected) << "after frame " << frame;
    }
    EXPECT_FALSE(offTheNetworkThread_);
}

TEST_F(SteppedNetworkThreadTest, WhatARunningActionSchedulesRunsInTheAdvanceThatReachesIt) {
    // At 0.5 s (frame 30) an action schedules more: what is due by then runs in the same
    // Advance, in order of due time; what is due later waits for the frame that reaches it,
    // however many idle frames come in between.
    network_.Schedule(0.5, Note("first", [this] {
                          network_.Schedule(0.5, Note("same time", [this] {
                                                network_.Schedule(0.5, Note("same time, one more"));
                                            }));
                          network_.Schedule(0.4, Note("already passed"));
                          network_.Schedule(0.5 + kFrame / 2, Note("half a frame later"));
                          network_.Schedule(0.9, Note("later", [this] {
                                                network_.Schedule(2.0, Note("much later"));
                                            }));
                      }));
    const std::vector<std::pair<int, std::vector<std::string>>> byFrame = {
        {30, {"first@30", "already passed@30", "same time@30", "same time, one more@30"}},
        {31, {"half a frame later@31"}},
        {54, {"later@54"}},
        {120, {"much later@120"}},
    };
    std::vector<std::string> expected;
    auto next = byFrame.begin();
    for (int frame = 1; frame <= 150; ++frame) {
        Frame();
        if (next != byFrame.end() && next->first == frame) {
            expected.insert(expected.end(), next->second.begin(), next->second.end());
            ++next;
        }
        ASSERT_EQ(Ran(), expected) << "after frame " << frame;
    }
    EXPECT_FALSE(offTheNetworkThread_);
}
