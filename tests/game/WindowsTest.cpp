// The message window's callbacks and the windows' texts in both languages.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UiController.h"
#include "tests/support/TestGame.h"

namespace {

GameObject& Obj(const char* path) { return *SceneManager::Instance().ActiveScene()->Find(path); }

struct MessageCase {
    const char* press;
    bool withOk, withClose;
    int okCalls, closeCalls;
};

}  // namespace

TEST(MessageWindow, EachButtonCallsOnlyItsOwnCallbackOnce) {
    for (const MessageCase c : {MessageCase{"MessageWindow/OkButton", true, true, 1, 0},
                                MessageCase{"MessageWindow/CloseButton", true, true, 0, 1},
                                MessageCase{"MessageWindow/OkButton", false, false, 0, 0},
                                MessageCase{"MessageWindow/CloseButton", false, true, 0, 1}}) {
        TestGame game;
        game.WaitForPanel();
        int ok = 0;
        int closed = 0;
        auto& ui = *Obj("UiController").GetComponent<UiController>();
        ui.ShowMessageWindow(LocalizationManager::ERROR_1, c.withOk ? std::function<void()>([&ok] { ++ok; }) : nullptr,
                             c.withClose ? std::function<void()>([&closed] { ++closed; }) : nullptr);
        game.Frames(1);
        ASSERT_TRUE(game.Click(c.press)) << c.press;
        EXPECT_FALSE(Obj("MessageWindow").activeSelf());
        EXPECT_EQ(ok, c.okCalls) << c.press;
        EXPECT_EQ(closed, c.closeCalls) << c.press;
        ui.ShowMessageWindow(LocalizationManager::ERROR_1, nullptr, nullptr);  // a new setup replaces both
        game.Frames(1);
        game.Click("MessageWindow/CloseButton");
        EXPECT_EQ(ok + closed, c.okCalls + c.closeCalls);
    }
}

TEST(Windows, JapaneseTextsFillTheWindowsOnAJapaneseDevice) {
    TestGame game(360, 640, [] { SystemLanguage::SetOverride("ja"); });
    game.WaitForPanel();
    game.Tap(100, 300);  // the first tap opens the help
    game.Frames(2);
    ASSERT_NE(SceneManager::Instance().ActiveScene()->Find("HelpWindow/Page1/Text"), nullptr);
    const Text& page = *Obj("HelpWindow/Page1/Text").GetComponent<Text>();
    EXPECT_EQ(page.text, "画面をスワイプすることでキャラクターを動かすことができます。");
    auto& ui = *Obj("UiController").GetComponent<UiController>();
    ui.ShowMessageWindow(LocalizationManager::ERROR_1, nullptr, nullptr);
    game.Frames(1);
    EXPECT_EQ(Obj("MessageWindow/Text").GetComponent<Text>()->text.rfind("広告が取得できませんでした", 0), 0u);
    SystemLanguage::Reset();
}
