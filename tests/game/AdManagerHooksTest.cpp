// The ad manager knows the game only through the hooks the game controller hands it: the
// depth that a clear's ad points count, and the pause. Forgetting the hooks of one owner
// leaves another's in place.

#include <gtest/gtest.h>

#include "game/flow/GameController.h"
#include "game/services/AdManager.h"
#include "game/services/SaveManager.h"
#include "tests/support/TestGame.h"

TEST(AdManagerHooks, TheDepthComesFromTheRegisteredHookAndOnlyItsOwnerClearsIt) {
    TestGame game;
    AdManager& ads = AdManager::Instance();
    SaveManager& save = SaveManager::Instance();
    const auto pointsAdded = [&] {
        save.AdPoint(0);
        ads.CheckInterstitialAd();
        return save.AdPoint();
    };

    // The main scene's controller registered itself on Awake.
    game.gc().GoToNextDepth();
    game.gc().GoToNextDepth();
    EXPECT_EQ(pointsAdded(), 60);
    int stranger = 0;
    ads.ForgetGameHooks(&stranger);
    EXPECT_EQ(pointsAdded(), 60) << "another owner's forget must not clear the controller's hooks";

    // A later owner replaces the hooks; the controller can no longer clear them.
    int owner = 0;
    ads.GameHooks(&owner, [](bool) {}, [] { return 10; });
    EXPECT_EQ(pointsAdded(), 300);
    ads.ForgetGameHooks(&game.gc());
    EXPECT_EQ(pointsAdded(), 300);
    ads.ForgetGameHooks(&owner);
    EXPECT_EQ(pointsAdded(), 0) << "without a depth hook a clear adds nothing";
    // Put the controller's hooks back for the rest of the scene's life.
    ads.GameHooks(
        &game.gc(), [&game](bool pause) { game.gc().GamePause(pause); }, [&game] { return game.gc().Depth(); });
}
