// The ad manager against the real network stand-in, run headless in the main scene: the
// network's clock moves with the frames, its events come on its own thread and their steps
// run in the frame that drains them.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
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
        game_ = std::make_unique<TestGame>(450, 800, [net, seed] {
            ads::AdNetworkSettings s;
            s.initSeconds = net.init;
            s.fill = net.fill;
            s.loadSeconds = net.load;
            s.lengthSeconds = net.length;
            s.rewardWatched = net.reward;
            ads::MobileAds::Instance().Configure(s, seed);
        });
        if (fakeInHouse) Ads().InHouseAdsModel(&inHouse_);
    }
    void TearDown() override {
        game_.reset();
        Ads().ResetForTests();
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
        {"still loading", {.load = 30.0}, true, 1, 2},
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

TEST_F(AdManagerTest, ResetForTestsDropsTheAdsAndTheirCallbacks) {
    Start({});
    SetupAndWait();
    int calls = 0;
    Ads().ShowRewardedAd([&calls] { ++calls; }, [&calls] { ++calls; });
    Game().Frames(1);
    Ads().ResetForTests();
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
