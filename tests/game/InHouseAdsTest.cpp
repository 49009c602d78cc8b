// The in-house window: the draw, the one-day interval per app, its keys, the carousel and
// the buttons, on the real main scene.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/WebLink.h"
#include "game/ui/InHouseAdsModel.h"
#include "tests/support/TestGame.h"

namespace {

constexpr LocalDateTime kInstall{2026, 12, 1, 10, 0, 0};

LocalDateTime After(const LocalDateTime& t, long long seconds) { return LocalDateTime::FromSeconds(t.ToSeconds() + seconds); }

struct InHouseFixture : ::testing::Test {
    std::unique_ptr<TestGame> game;
    InHouseAdsModel* model = nullptr;
    int drawn = 0;

    void SetUp() override {
        game = std::make_unique<TestGame>(450, 800, [] { LocalClock::Fix(kInstall); });
        model = SceneManager::Instance().ActiveScene()->Find("InHouseAdsWindow")->GetComponent<InHouseAdsModel>();
        model->draw = [this] { return drawn; };
    }
    void TearDown() override {
        game.reset();
        LocalClock::Fix(std::nullopt);
        WebLink::SetOpener(nullptr);
    }
    std::string Stored(int index) { return SettingsStore::Instance().GetString(InHouseAdsModel::KeyOf(index)); }
};

}  // namespace

TEST_F(InHouseFixture, TheFirstInstallWaitsADayWhateverTheDraw) {
    EXPECT_FALSE(model->IsShowInHouseAd());
    EXPECT_EQ(Stored(0), "2026-12-01T10:00:00");
    EXPECT_EQ(Stored(1), "2026-12-01T10:00:00");
    LocalClock::Fix(After(kInstall, 86400));  // exactly one day: not yet
    EXPECT_FALSE(model->IsShowInHouseAd());
    LocalClock::Fix(After(kInstall, 86401));  // one second more
    EXPECT_TRUE(model->IsShowInHouseAd());
    EXPECT_EQ(model->ShowAdIndex(), 0);  // both are due: the first in the catalogue wins
    EXPECT_EQ(Stored(0), "2026-12-02T10:00:01");
    EXPECT_TRUE(model->IsShowInHouseAd());
    EXPECT_EQ(model->ShowAdIndex(), 1);  // the other comes first in the next slot
    EXPECT_FALSE(model->IsShowInHouseAd());
}

TEST_F(InHouseFixture, TheDrawDecidesBeforeTheIntervals) {
    model->IsShowInHouseAd();
    LocalClock::Fix(After(kInstall, 2 * 86400));
    drawn = 300;
    EXPECT_FALSE(model->IsShowInHouseAd());
    EXPECT_EQ(Stored(0), "2026-12-01T10:00:00");  // nothing was shown, nothing recorded
    drawn = 299;
    EXPECT_TRUE(model->IsShowInHouseAd());
}

TEST_F(InHouseFixture, AStoredTimeThatCannotBeReadCountsAsMissing) {
    SettingsStore::Instance().SetString(InHouseAdsModel::KeyOf(0), "22/12/2026 9:00:00 PM");  // a culture's display text
    LocalClock::Fix(After(kInstall, 30 * 86400));
    SettingsStore::Instance().SetString(InHouseAdsModel::KeyOf(1), LocalClock::FormatIso(After(kInstall, 30 * 86400)));
    EXPECT_FALSE(model->IsShowInHouseAd());  // app 0 starts waiting a day from now, app 1 was just shown
    EXPECT_EQ(Stored(0), LocalClock::FormatIso(After(kInstall, 30 * 86400)));
}

TEST_F(InHouseFixture, KeysCarryThreeDigitsAtLeast) {
    EXPECT_EQ(InHouseAdsModel::KeyOf(7), "_IN_HOUSE_ADS_LAST_SHOW_TIME_007");
    EXPECT_EQ(InHouseAdsModel::KeyOf(12), "_IN_HOUSE_ADS_LAST_SHOW_TIME_012");
    EXPECT_EQ(InHouseAdsModel::KeyOf(1234), "_IN_HOUSE_ADS_LAST_SHOW_TIME_1234");
}

TEST_F(InHouseFixture, TheWindowSlidesInRunsItsCarouselAndClosesOnce) {
    int closed = 0;
    std::vector<std::string> opened;
    WebLink::SetOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    model->Show([&closed] { ++closed; });
    EXPECT_TRUE(SceneManager::Instance().ActiveScene()->Find("InHouseAdsWindow")->activeInHierarchy());
    std::vector<int> carousel{model->CarouselIndex()};
    for (int step = 0; step < 3; ++step) {
        game->Frames(171);  // 2.85 s: a screenshot stays 2.5 s, the next slides in over 0.35 s
        carousel.push_back(model->CarouselIndex());
    }
    EXPECT_EQ(carousel, (std::vector<int>{0, 1, 2, 0}));
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game->Click("InHouseAdsWindow/OkButton"));
    EXPECT_EQ(closed, 0);
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].rfind("https://play.google.com/", 0), 0u);
    ASSERT_TRUE(game->Click("InHouseAdsWindow/CloseButton"));
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(SceneManager::Instance().ActiveScene()->Find("InHouseAdsWindow")->activeInHierarchy());
    const int stoppedAt = model->CarouselIndex();
    game->Frames(400);
    EXPECT_EQ(model->CarouselIndex(), stoppedAt);  // the carousel stops with the window
    const auto windows = game->trace().Of("window");
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(windows.back()["name"], "inhouse");
    EXPECT_EQ(windows.back()["open"], false);
}
