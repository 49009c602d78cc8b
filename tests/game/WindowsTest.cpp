// The message window's callbacks, the windows' texts and labels in both languages, the ad
// button's triangle, and the help pages' texts ending above their pictures.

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

// Looks the path up afresh in the active scene on each call, so a result belongs to the game
// running at that moment. The pointer is dereferenced unchecked: the path must exist, and a test
// that wants a readable failure calls Find itself and asserts on the pointer first.
GameObject& Obj(const char* path) { return *SceneManager::Instance().ActiveScene()->Find(path); }

// One row: the button to click, which callbacks the window is given, and how often each must have
// run. With neither callback given both counts stay 0, yet the click must still close the window.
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
        // The lambda is wrapped explicitly because a bare lambda and nullptr have no common type
        // for the conditional operator.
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
        // The sum must stay where the first click left it. In the first row that is 1 + 0; a close
        // callback surviving the second setup would make it 2.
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
    // Searching backwards from position 0 can match only at the start, so this checks the
    // beginning of the message and leaves the rest of it free.
    EXPECT_EQ(Obj("MessageWindow/Text").GetComponent<Text>()->text.rfind("広告が取得できませんでした", 0), 0u);
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
}

TEST(Windows, EveryLabelIsInTheDevicesLanguage) {
    struct Label {
        const char* path;
        const char* en;
        const char* ja;
    };
    const Label labels[] = {
        {"HelpWindow/Panel/Title", "HOW TO PLAY", "あそびかた"},
        {"HelpWindow/Panel/CloseButton/Label", "OK", "OK"},
        {"ContinueWindow/Panel/AdButton/Label", "\u25B6 AD", "\u25B6 広告"},
        {"ContinueWindow/Panel/CloseButton/Label", "NO THANKS", "いいえ"},
        {"MessageWindow/Panel/OkButton/Label", "OK", "OK"},
        {"TapToStartText", "TAP TO START", "タップでスタート"},
    };
    for (const char* language : {"en", "ja"}) {
        TestGame game(360, 640, [language] { SystemLanguage::SetOverride(language); });
        for (const Label& label : labels) {
            // The table's paths are relative to the canvas: "TapToStartText" is looked up as
            // "Canvas/TapToStartText".
            GameObject* o = SceneManager::Instance().ActiveScene()->Find(std::string("Canvas/") + label.path);
            ASSERT_NE(o, nullptr) << label.path;
            // The language is turned into a string so that its characters are compared, not the
            // addresses of two literals.
            EXPECT_EQ(o->GetComponent<Text>()->text, std::string(language) == "ja" ? label.ja : label.en) << language << " " << label.path;
        }
    }
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
}

TEST(Windows, TheAdButtonsTriangleIsDrawnAndACharacterTheJapaneseFontLacksComesFromTheLatinOne) {
    SdlFontRasterizer fonts;
    // Pixels are four bytes with alpha last, hence the start at 3 and the step of 4. One pixel
    // that isn't fully transparent is enough to be not blank; an image without pixels counts as
    // blank.
    const auto blank = [](const Image& image) {
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
            if (image.rgba[i] != 0) return false;
        }
        return true;
    };
    const Image missing = fonts.RasterizeLine("\U0010FFFD", FontFamily::Japanese, 32);  // the font's box for no glyph
    for (const FontFamily family : {FontFamily::Latin, FontFamily::Japanese}) {
        const Image triangle = fonts.RasterizeLine("\u25B6", family, 32);
        EXPECT_FALSE(blank(triangle));
        // Not being blank proves too little, since the box for a missing glyph has visible pixels
        // too.
        EXPECT_NE(triangle.rgba, missing.rgba);
    }
    // IPAGothic has no \u25BA: it is DejaVu's, on the line of the Japanese text.
    const Image latin = fonts.RasterizeLine("\u25BA", FontFamily::Latin, 32);
    const Image borrowed = fonts.RasterizeLine("\u25BA", FontFamily::Japanese, 32);
    // Without this, two empty images would pass the comparison of widths below.
    ASSERT_GT(latin.width, 0);
    EXPECT_EQ(borrowed.width, latin.width);
    EXPECT_FALSE(blank(borrowed));
    const Image line = fonts.RasterizeLine("\u25BA 広告", FontFamily::Japanese, 32);
    // The borrowed glyph and the Japanese remainder, its leading space included, must add up
    // exactly. The next check holds measuring to the same width as drawing.
    EXPECT_EQ(line.width, latin.width + fonts.MeasureWidth(" 広告", FontFamily::Japanese, 32));
    EXPECT_EQ(line.width, fonts.MeasureWidth("\u25BA 広告", FontFamily::Japanese, 32));
    EXPECT_GE(line.height, fonts.RasterizeLine("広告", FontFamily::Japanese, 32).height);
}

TEST(Windows, EachHelpPagesTextEndsAboveItsPictureInBothLanguagesOnEveryScreen) {
    struct Screen {
        int w, h;
    };
    for (const char* language : {"en", "ja"}) {
        // Width to height is 0.75, 0.5625, 0.45 and 0.5625 again, the last at three times the
        // pixels of the second.
        for (const Screen screen : {Screen{450, 600}, Screen{360, 640}, Screen{450, 1000}, Screen{1080, 1920}}) {
            SCOPED_TRACE(testing::Message() << language << " " << screen.w << "x" << screen.h);
            TestGame game(screen.w, screen.h, [language] {
                // Line breaks depend on glyph widths, so the texts are laid out with the real
                // fonts.
                FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
                SystemLanguage::SetOverride(language);
                // SavedProgress returns a callable; the second pair of parentheses runs it.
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
                // Here y grows upwards, so y + h is the box's top edge and the lines are counted
                // down from it. A box at 500, 200 high, with 3 lines of 40 ends its text at 580. A
                // picture at 300, 250 high, has its top at 550 and is cleared; touching edges also
                // pass.
                const float textBottom = textBox.y + textBox.h - static_cast<float>(text.Lines().size() * text.lineStepPx());
                const RectF picture = Obj((path + "/Picture").c_str()).GetComponent<RectTransform>()->ScreenRect();
                EXPECT_GE(textBottom, picture.y + picture.h) << path << ": " << text.Lines().size() << " lines";
            }
        }
    }
    SystemLanguage::SetOverride("");
    SystemLanguage::SetSource(nullptr);
    // The rasterizer was handed over to FontRasterizer, not to a game, so it is taken out here
    // rather than left for later tests.
    FontRasterizer::Set(nullptr);
}
