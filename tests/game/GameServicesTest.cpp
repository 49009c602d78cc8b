/*
 * Checks that resetting the game's services replaces them together with the sdk objects they hold,
 * leaving no setting, queued work or pending thread behind. The objects are reached through
 * Instance() accessors and live in one shared context, which is made again at the first use after
 * a reset. The tests therefore change state through the accessors, reset, and ask the same
 * accessors again. Each test resets the engine and the services first and the services once more
 * at its end, so that no state passes between tests.
 */
#include <gtest/gtest.h>

#include "engine/core/EngineContext.h"
#include "engine/platform/SystemLanguage.h"
#include "game/play/InputManager.h"
#include "game/services/GameServices.h"
#include "game/ui/LocalizationManager.h"
#include "sdk/SdkContext.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/analytics/AnalyticsService.h"

TEST(GameServices, AResetGivesFreshServicesAndDropsWhatWasQueued) {
    EngineContext::Reset();
    GameServices::Reset();
    InputManager::Instance().Mode(InputManager::DRAG);
    InputManager::Instance().SetKeyEvent(InputManager::KEY_JUMP);
    InputManager::Instance().UpdateKeyEvent();
    SystemLanguage::SetOverride("ja");
    // Asking here makes the manager settle on Japanese. Changing the override later does not show
    // by itself, so English after the reset has to come from a new manager.
    ASSERT_TRUE(LocalizationManager::Instance().IsLanguageId(LocalizationManager::JA));
    int ran = 0;
    ads::MainThreadDispatcher::Instance().Enqueue([&ran] { ++ran; });
    ads::AdNetworkSettings settings;
    settings.fill = 0.25;
    ads::MobileAds::Instance().Configure(settings, 5);
    analytics::AnalyticsService::Instance().Open(testing::TempDir());

    SystemLanguage::SetOverride("en");
    GameServices::Reset();
    EXPECT_EQ(InputManager::Instance().Mode(), InputManager::TAP);
    EXPECT_FALSE(InputManager::Instance().IsKeyEvent(InputManager::KEY_JUMP));
    EXPECT_TRUE(LocalizationManager::Instance().IsLanguageId(LocalizationManager::EN));  // chosen again
    EXPECT_EQ(ads::MainThreadDispatcher::Instance().Drain(), 0);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(ads::MobileAds::Instance().Settings().fill, ads::AdNetworkSettings{}.fill);
    EXPECT_TRUE(analytics::AnalyticsService::Instance().RecordPath().empty());
    // The override is not part of the services: the reset above left "en" in force. It has to be
    // replaced by hand, and before the last reset, or later tests would inherit it.
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
    GameServices::Reset();
}

TEST(GameServices, AResetWithTheNetworkThreadBusyStopsItBeforeAnythingGoes) {
    // The network's thread raises an initialisation on the steady clock soon; the services
    // go while it is pending. Nothing reaches the fresh dispatcher afterwards.
    EngineContext::Reset();
    GameServices::Reset();
    ads::AdNetworkSettings settings;
    // With no delay the initialisation is due at once, so the reset below meets the network's
    // thread at varying points; 20 rounds give the race several chances to show.
    settings.initSeconds = 0.0;
    for (int i = 0; i < 20; ++i) {
        ads::MobileAds::Instance().Configure(settings);
        // The callback looks the dispatcher up when it runs. One that ran late would queue its
        // task in the fresh dispatcher, and Drain would then return more than 0.
        ads::MobileAds::Instance().Initialize([] { ads::MainThreadDispatcher::Instance().Enqueue([] {}); });
        GameServices::Reset();
    }
    EXPECT_EQ(ads::MainThreadDispatcher::Instance().Drain(), 0);
    GameServices::Reset();
}

TEST(GameServices, TheSdkUsesTheContextTheServicesHold) {
    // The sdk's accessors and the game's services agree on one context, also after a reset,
    // so that resetting the services resets the sdk's objects with them.
    EngineContext::Reset();
    // The second round repeats the check on objects made after a reset. The references are
    // declared inside the loop because a reset ends the objects they point to.
    for (int round = 0; round < 2; ++round) {
        GameServices::Reset();
        ads::MobileAds& network = ads::MobileAds::Instance();  // first use: makes the services
        ads::MainThreadDispatcher& dispatcher = ads::MainThreadDispatcher::Instance();
        analytics::AnalyticsService& service = analytics::AnalyticsService::Instance();
        SdkContext& held = GameServices::Current().sdk;
        // Addresses are compared, since two separate contexts with equal contents would not be
        // reset together.
        EXPECT_EQ(&SdkContext::Current(), &held);
        EXPECT_EQ(&network, held.mobileAds.get());
        EXPECT_EQ(&dispatcher, held.dispatcher.get());
        EXPECT_EQ(&service, held.analyticsService.get());
    }
    GameServices::Reset();
}
