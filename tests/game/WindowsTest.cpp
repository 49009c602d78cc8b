// The message window's callbacks, the windows' texts in both languages, and the help pages'
// texts ending above their pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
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

TEST(Windows, EachHelpPagesTextEndsAboveItsPictureInBothLanguagesOnEveryScreen) {
    struct Screen {
        int w, h;
    };
    FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
    for (const char* language : {"en", "ja"}) {
        for (const Screen screen : {Screen{450, 600}, Screen{360, 640}, Screen{450, 1000}, Screen{1080, 1920}}) {
            SCOPED_TRACE(testing::Message() << language << " " << screen.w << "x" << screen.h);
            TestGame game(screen.w, screen.h, [language] {
                SystemLanguage::SetOverride(language);
                SavedProgress(4, 4)();
            });
            game.WaitForPanel();
            ASSERT_TRUE(game.Click("HelpButton"));
            game.Frames(1);  // the pages are filled when the window first opens
            for (int page = 1; page <= 4; ++page) {
                const std::string path = "HelpWindow/Page" + std::to_string(page);
                Text& text = *Obj((path + "/Text").c_str()).GetComponent<Text>();
                ASSERT_FALSE(text.text.empty()) << path;
                const RectF textBox = text.rectTransform()->ScreenRect();
                const float textBottom = textBox.y + textBox.h - static_cast<float>(text.Lines().size() * text.lineStepPx());
                const RectF picture = Obj((path + "/Picture").c_str()).GetComponent<RectTransform>()->ScreenRect();
                EXPECT_GE(textBottom, picture.y + picture.h) << path << ": " << text.Lines().size() << " lines";
            }
        }
    }
    SystemLanguage::Reset();
    FontRasterizer::Set(nullptr);
}
