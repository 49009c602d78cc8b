// The ad manager against the real network stand-in, run headless in the main scene: the
// network's clock moves with the frames, its events come on its own thread and their steps
// run in the frame that drains them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/services/GameServices.h"
#include "game/flow/GameController.h"
#include "game/services/AdManager.h"
#include "game/services/InHouseAdsSlot.h"
#include "sdk/ads/AdNetworkSettings.h"
#include "sdk/ads/MobileAds.h"
#include "tests/support/TestGame.h"

namespace {

struct Net {
    double init = 0.5;
    double fill = 1.0;
    double load = 0.5;
    double length = 2.0;
    bool reward = true;
};

// Stands in for the in-house window: takes the slot when told to, keeps the callbacks.
class FakeInHouse : public InHouseAdsSlot {
public:
    bool IsShowInHouseAd() override {
        ++asked;
        return takes;
    }
    void Show(std::function<void()> cb) override { shown.push_back(std::move(cb)); }

    bool takes = false;
    int asked = 0;
    std::vector<std::function<void()>> shown;
};

class AdManagerTest : public ::testing::Test {
protected:
    // The main scene with the network set up so; the fake window registered unless asked not to.
    void Start(const Net& net, std::uint64_t seed = 1, bool fakeInHouse = true) {
        game_.reset();
        game_ = std::make_unique<TestGame>(450, 800, [net, seed] { Configure(net, seed); });
        if (fakeInHouse) Ads().InHouseAdsModel(&inHouse_);
    }
    // The network's settings from now on (also mid-run).
    static void Configure(const Net& net, std::uint64_t seed = 1) {
        ads::AdNetworkSettings s;
        s.initSeconds = net.init;
        s.fill = net.fill;
        s.loadSeconds = net.load;
        s.lengthSeconds = net.length;
        s.rewardWatched = net.reward;
        ads::MobileAds::Instance().Configure(s, seed);
    }
    // The frames of the trace's `ad` lines of one kind and what.
    std::vector<long long> FramesOf(const std::string& kind, const std::string& what) const {
        std::vector<long long> out;
        for (const auto& e : game_->trace().Of("ad")) {
            if (e["kind"] == kind && e["what"] == what) out.push_back(e["frame"].get<long long>());
        }
        return out;
    }
    // Runs frames up to and including frame `frame` of the game.
    void RunToFrame(long long frame) {
        while (Time::FrameCount() < frame) Game().Frames(1);
    }
    void TearDown() override {
        game_.reset();
        GameServices::Reset();
    }

    static AdManager& Ads() { return AdManager::Instance(); }
    TestGame& Game() { return *game_; }
    // Setup, then frames until it has initialised and both loads are over.
    void SetupAndWait() {
        Ads().Setup();
        Game().Frames(70);
        ASSERT_TRUE(Ads().IsInit());
    }
    // The trace's `ad` lines as "kind what".
    std::vector<std::string> AdTrace() const {
        std::vector<std::string> out;
        for (const auto& e : game_->trace().Of("ad")) out.push_back(e["kind"].get<std::string>() + " " + e["what"].get<std::string>());
        return out;
    }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : AdTrace()) n += l == line ? 1 : 0;
        return n;
    }
    // `ad` and `bgm` lines in order, as "kind what" and "bgm paused|resumed".
    std::vector<std::string> AdAndMusic() const {
        std::vector<std::string> out;
        for (const auto& e : game_->trace().Events()) {
            if (e["ev"] == "ad") out.push_back(e["kind"].get<std::string>() + " " + e["what"].get<std::string>());
            if (e["ev"] == "bgm") out.push_back(e["paused"].get<bool>() ? "bgm paused" : "bgm resumed");
        }
        return out;
    }
    std::string LastAd() const {
        const auto all = AdTrace();
        return all.empty() ? "" : all.back();
    }

    std::unique_ptr<TestGame> game_;
    FakeInHouse inHouse_;
};

}  // namespace

TEST_F(AdManagerTest, SetupInitialisesOnceThenRequestsOnlyWhatIsMissingOrFailed) {
    struct Case {
        const char* name;
        double fill;
        int requestsAfterSecondSetup;  // per kind
    };
    for (const Case c : {Case{"loads fill", 1.0, 1}, Case{"loads fail", 0.0, 2}}) {
        SCOPED_TRACE(c.name);
        Start({.fill = c.fill});
        Ads().Setup();
        Ads().Setup();  // before the first completes: a second initialisation starts
        Game().Frames(10);
        EXPECT_FALSE(Ads().IsInit());
        EXPECT_TRUE(AdTrace().empty());
        Game().Frames(25);  // both initialisations complete at 0.5 s
        EXPECT_TRUE(Ads().IsInit());
        EXPECT_EQ(AdTrace(), (std::vector<std::string>{"interstitial requested", "rewarded requested"}));
        Ads().Setup();  // both still loading: left alone
        EXPECT_EQ(AdTrace().size(), 2u);
        Game().Frames(35);
        const char* outcome = c.fill > 0 ? "loaded" : "failed";
        EXPECT_EQ(Count(std::string("interstitial ") + outcome), 1);
        EXPECT_EQ(Count(std::string("rewarded ") + outcome), 1);
        Ads().Setup();
        EXPECT_EQ(Count("interstitial requested"), c.requestsAfterSecondSetup);
        EXPECT_EQ(Count("rewarded requested"), c.requestsAfterSecondSetup);
    }
}

TEST_F(AdManagerTest, AnInterstitialSlotWithNothingToShowGoesOnAtOnce) {
    struct Case {
        const char* name;
        Net net;
        bool setup;
        int inHouseAsked;
        int interstitialRequests;  // after the call
    };
    const std::vector<Case> cases = {
        {"before initialisation", {.init = 100.0}, true, 0, 0},
        {"still loading", {.load = 30.0}, true, 1, 1},  // the load in flight goes on
        {"the load failed", {.fill = 0.0}, true, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.net);
        inHouse_ = FakeInHouse{};
        if (c.setup) Ads().Setup();
        Game().Frames(70);
        int called = 0;
        Ads().ShowInterstitialAd([&called] { ++called; });
        EXPECT_EQ(called, 1);
        EXPECT_EQ(inHouse_.asked, c.inHouseAsked);
        EXPECT_EQ(Count("interstitial requested"), c.interstitialRequests);
        Game().Frames(200);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Count("interstitial opening"), 0);
        EXPECT_EQ(Time::Scale(), 1.0f);
        Ads().ShowInterstitialAd(nullptr);  // an empty callback is fine
    }
}

TEST_F(AdManagerTest, TheInHouseWindowTakesTheSlotWithoutPausingAndTheNetworkAdWaits) {
    Start({});
    SetupAndWait();
    inHouse_.takes = true;
    int called = 0;
    Ads().ShowInterstitialAd([&called] { ++called; });
    ASSERT_EQ(inHouse_.shown.size(), 1u);
    Game().Frames(200);
    EXPECT_EQ(called, 0);  // until the user closes the window
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(Count("interstitial opening"), 0);
    inHouse_.shown[0]();
    EXPECT_EQ(called, 1);

    // The next slot goes to the network: the interstitial loaded before is still there.
    inHouse_.takes = false;
    Ads().ShowInterstitialAd([&called] { ++called; });
    Game().Frames(1);
    EXPECT_EQ(LastAd(), "interstitial opening");
    EXPECT_EQ(Count("interstitial requested"), 1);
    EXPECT_EQ(Time::Scale(), 0.0f);
}

TEST_F(AdManagerTest, AClosedInterstitialResumesTheGameAndRequestsTheNextOneBeforeTheCallback) {
    // A fresh install, with the main scene's own in-house window: the first clear earns a
    // slot, and the window never takes one on its first day.
    Start({}, 1, false);
    ASSERT_TRUE(Ads().CheckInterstitialAd());
    SetupAndWait();
    struct Seen {
        float scale;
        std::string lastAd;
        int closedBefore;
    };
    std::vector<Seen> first;
    Ads().ShowInterstitialAd([&] { first.push_back({Time::Scale(), LastAd(), Count("interstitial closed")}); });
    Game().Frames(1);
    EXPECT_EQ(LastAd(), "interstitial opening");
    EXPECT_EQ(Time::Scale(), 0.0f);
    EXPECT_EQ(Game().trace().Of("bgm").back()["paused"], true);
    Game().Frames(125);  // 2 s of network time; game time stands still meanwhile
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].scale, 1.0f);
    EXPECT_EQ(first[0].lastAd, "interstitial requested");
    EXPECT_EQ(first[0].closedBefore, 1);
    const auto seq = AdAndMusic();
    EXPECT_EQ(std::vector<std::string>(seq.end() - 3, seq.end()),
              (std::vector<std::string>{"interstitial closed", "bgm resumed", "interstitial requested"}));

    // The next interstitial closes with only its own callback: the first one went with its ad.
    Game().Frames(40);
    int second = 0;
    Ads().ShowInterstitialAd([&second] { ++second; });
    Game().Frames(200);
    EXPECT_EQ(Count("interstitial closed"), 2);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, 1);
}

TEST_F(AdManagerTest, ARewardedAdWatchedToTheEndRewardsThenResumesThenCloses) {
    Start({});
    SetupAndWait();
    ASSERT_TRUE(Ads().IsRewardedAdReady());
    std::vector<std::string> calls;
    Ads().ShowRewardedAd(
        [&] { calls.push_back("success, scale " + std::to_string(Time::Scale()) + ", " + LastAd()); },
        [&] { calls.push_back("close, scale " + std::to_string(Time::Scale()) + ", " + LastAd()); });
    EXPECT_FALSE(Ads().IsRewardedAdReady());
    Game().Frames(1);
    EXPECT_EQ(Time::Scale(), 0.0f);
    Game().Frames(200);
    EXPECT_EQ(calls, (std::vector<std::string>{"success, scale 0.000000, rewarded reward",
                                               "close, scale 1.000000, rewarded closed"}));
    EXPECT_EQ(Count("rewarded requested"), 2);  // the next ad, after the close callback
    EXPECT_TRUE(Ads().IsRewardedAdReady());
}

TEST_F(AdManagerTest, ARewardedAdClosedEarlyGrantsNothingButResumesAndReloads) {
    struct Case {
        const char* name;
        bool rewardWatched;
        bool viewerCloses;  // through the overlay, halfway
    };
    for (const Case c : {Case{"the network's viewer skips it", false, false}, Case{"the viewer closes it", true, true}}) {
        SCOPED_TRACE(c.name);
        Start({.reward = c.rewardWatched});
        SetupAndWait();
        int success = 0;
        std::vector<float> closedAtScale;
        Ads().ShowRewardedAd([&success] { ++success; }, [&closedAtScale] { closedAtScale.push_back(Time::Scale()); });
        Game().Frames(60);
        EXPECT_EQ(Time::Scale(), 0.0f);
        if (c.viewerCloses) {
            ads::MobileAds::Instance().CloseShownAd();
            Game().Frames(1);
            EXPECT_EQ(closedAtScale.size(), 1u);
        }
        Game().Frames(200);
        EXPECT_EQ(success, 0);
        EXPECT_EQ(closedAtScale, std::vector<float>{1.0f});
        EXPECT_EQ(Time::Scale(), 1.0f);
        EXPECT_EQ(Count("rewarded reward"), 0);
        EXPECT_EQ(Count("rewarded requested"), 2);
        EXPECT_TRUE(Ads().IsRewardedAdReady());
    }
}

TEST_F(AdManagerTest, WithoutALoadedRewardedAdNothingIsReadyStoredOrCalled) {
    struct Case {
        const char* name;
        Net net;
        bool readyInTheEnd;  // after the load would have finished
    };
    const std::vector<Case> cases = {
        {"initialisation never completes", {.init = 1e9}, false},
        {"still loading", {.load = 3.0}, true},
        {"no fill", {.fill = 0.0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.net);
        Ads().Setup();
        Game().Frames(70);
        EXPECT_FALSE(Ads().IsRewardedAdReady());
        int calls = 0;
        Ads().ShowRewardedAd([&calls] { ++calls; }, [&calls] { ++calls; });
        Game().Frames(300);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(Count("rewarded opening"), 0);
        EXPECT_EQ(Time::Scale(), 1.0f);
        EXPECT_EQ(Ads().IsRewardedAdReady(), c.readyInTheEnd);
        if (!c.readyInTheEnd) continue;
        // Once loaded, a show runs its own callbacks, each once, and never the refused ones.
        int own = 0;
        Ads().ShowRewardedAd([&own] { ++own; }, [&own] { ++own; });
        Game().Frames(200);
        EXPECT_EQ(own, 2);
        EXPECT_EQ(calls, 0);
    }
}

TEST_F(AdManagerTest, FreshServicesDropTheAdsAndTheirCallbacks) {
    Start({});
    SetupAndWait();
    int calls = 0;
    Ads().ShowRewardedAd([&calls] { ++calls; }, [&calls] { ++calls; });
    Game().Frames(1);
    GameServices::Reset();
    Game().Frames(300);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Count("rewarded closed"), 0);
    EXPECT_FALSE(Ads().IsInit());
    EXPECT_FALSE(Ads().IsRewardedAdReady());
}

TEST_F(AdManagerTest, AHeadlessRunWithASeedRepeatsItsAdEvents) {
    // Half the loads fail; a Setup every second retries them and every ready rewarded ad is
    // shown. The frames of all ad events follow from the seed alone.
    const auto run = [this](std::uint64_t seed) {
        Start({.init = 0.3, .fill = 0.5, .load = 0.4, .length = 1.0}, seed);
        for (int second = 0; second < 20; ++second) {
            Ads().Setup();
            if (Ads().IsRewardedAdReady()) Ads().ShowRewardedAd(nullptr, nullptr);
            Game().Frames(60);
        }
        std::vector<std::string> out;
        for (const auto& e : Game().trace().Of("ad")) out.push_back(e.dump());
        return out;
    };
    const auto first = run(42);
    EXPECT_GT(first.size(), 40u);
    EXPECT_EQ(run(42), first);
    EXPECT_NE(run(43), first);
}

TEST_F(AdManagerTest, AFailedLoadIsRequestedAgainAfterADoublingWaitOfAtMostAMinuteAlsoWhilePaused) {
    // Every load fails. Each kind is requested again 2, 4, 8, 16, 32 s after its failures,
    // then every 60 s, on the network's clock: whether game time runs or stands still.
    const std::vector<long long> waits = {120, 240, 480, 960, 1920, 3600, 3600};  // frames at 60 fps
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Start({.init = 0.5, .fill = 0.0, .load = 0.5});  // has run frame 1
        if (paused) Game().gc().GamePause(true);
        const double gameTime = Time::Now();
        Ads().Setup();
        RunToFrame(11400);  // 190 s: the eighth request is at frame 11161, the ninth would be at 14791
        for (const char* kind : {"interstitial", "rewarded"}) {
            SCOPED_TRACE(kind);
            const auto requested = FramesOf(kind, "requested");
            const auto failed = FramesOf(kind, "failed");
            ASSERT_EQ(requested.size(), waits.size() + 1);
            ASSERT_EQ(failed.size(), requested.size());
            EXPECT_EQ(requested[0], 31);  // as the initialisation completes, 0.5 s after frame 1
            for (std::size_t i = 0; i < failed.size(); ++i) {
                EXPECT_EQ(failed[i] - requested[i], 30) << "load " << i;  // each load takes its 0.5 s
                if (i < waits.size()) {
                    EXPECT_EQ(requested[i + 1] - failed[i], waits[i]) << "after failure " << i + 1;
                }
            }
        }
        EXPECT_EQ(Time::Scale(), paused ? 0.0f : 1.0f);
        if (paused) {
            EXPECT_EQ(Time::Now(), gameTime);  // stood still all along
        }
    }
}

TEST_F(AdManagerTest, AFillStartsTheWaitsAfterFailuresAgain) {
    Start({.init = 0.5, .fill = 0.0, .load = 0.5, .length = 1.0});
    Ads().Setup();
    RunToFrame(500);  // failures at frames 61, 211 and 481; the next retry waits 8 s
    EXPECT_EQ(FramesOf("rewarded", "failed"), (std::vector<long long>{61, 211, 481}));
    Configure({.init = 0.5, .fill = 1.0, .load = 0.5, .length = 1.0});
    RunToFrame(1000);
    EXPECT_EQ(FramesOf("rewarded", "requested").back(), 961);
    EXPECT_EQ(FramesOf("rewarded", "loaded"), std::vector<long long>{991});
    ASSERT_TRUE(Ads().IsRewardedAdReady());

    // The ad is watched; the next one, requested as it closes, fails: the waits start again
    // from 2 s, not from the 16 s that a fourth failure in a row would get.
    Configure({.init = 0.5, .fill = 0.0, .load = 0.5, .length = 1.0});
    Ads().ShowRewardedAd(nullptr, nullptr);
    RunToFrame(1500);
    const auto requested = FramesOf("rewarded", "requested");
    const auto failed = FramesOf("rewarded", "failed");
    ASSERT_EQ(requested.size(), 7u);
    ASSERT_EQ(failed.size(), 5u);
    EXPECT_EQ(requested[4], FramesOf("rewarded", "closed").at(0));
    EXPECT_EQ(requested[5] - failed[3], 120);
    EXPECT_EQ(requested[6] - failed[4], 240);
}

TEST_F(AdManagerTest, OneLoadOfAKindIsInFlightAtATimeAndAnExplicitRequestReplacesAWaitingRetry) {
    Start({.init = 0.5, .fill = 0.0, .load = 5.0});
    Ads().Setup();
    RunToFrame(40);  // both requested at frame 31, loading until frame 331
    const auto tryEveryRequest = [] {
        Ads().Setup();
        Ads().EnsureRewardedAdRequested();
        int called = 0;
        Ads().ShowInterstitialAd([&called] { ++called; });
        EXPECT_EQ(called, 1);  // the slot goes on at once all the same
    };
    tryEveryRequest();
    EXPECT_EQ(FramesOf("interstitial", "requested"), std::vector<long long>{31});
    EXPECT_EQ(FramesOf("rewarded", "requested"), std::vector<long long>{31});

    // Failed at frame 331, the retries wait for frame 451. A second earlier an interstitial
    // slot and the continue window ask: they get their loads at once, and the waiting
    // retries make no second request while those are loading.
    RunToFrame(390);
    EXPECT_EQ(FramesOf("rewarded", "failed"), std::vector<long long>{331});
    int called = 0;
    Ads().ShowInterstitialAd([&called] { ++called; });
    Ads().EnsureRewardedAdRequested();
    EXPECT_EQ(called, 1);
    tryEveryRequest();
    RunToFrame(1000);
    for (const char* kind : {"interstitial", "rewarded"}) {
        SCOPED_TRACE(kind);
        // The second load fails at frame 690; as the second failure in a row it waits 4 s.
        EXPECT_EQ(FramesOf(kind, "requested"), (std::vector<long long>{31, 390, 930}));
        EXPECT_EQ(FramesOf(kind, "failed"), (std::vector<long long>{331, 690}));
    }
}

TEST_F(AdManagerTest, TheContinueWindowsRequestAsksOnlyWhenNoRewardedAdIsLoadedLoadingOrOnScreen) {
    struct Case {
        const char* name;
        Net net;
        bool show;      // the loaded ad is on screen when the window asks
        int requests;   // rewarded requests after the ask
    };
    const std::vector<Case> cases = {
        {"before initialisation", {.init = 100.0}, false, 0},
        {"loading", {.load = 30.0}, false, 1},
        {"loaded", {}, false, 1},
        {"on screen", {.length = 10.0}, true, 1},
        {"failed", {.fill = 0.0}, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.net);
        Ads().Setup();
        Game().Frames(70);
        if (c.show) {
            Ads().ShowRewardedAd(nullptr, nullptr);
            Game().Frames(2);
            ASSERT_EQ(LastAd(), "rewarded opening");
        }
        Ads().EnsureRewardedAdRequested();
        EXPECT_EQ(Count("rewarded requested"), c.requests);
    }
}
