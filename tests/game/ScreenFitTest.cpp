// The game on a phone with a notch or a home bar keeps every button and text inside the safe
// rectangle, fits its game area there and still fills the screen with its background; and a
// phone held sideways gets the screen that asks to turn it, with its text fitting, in both
// languages.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/services/GameServices.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UiController.h"
#include "tests/support/TestGame.h"

namespace {

// The result of Find is dereferenced unchecked, so the path must name an object of the active
// scene.
GameObject& Obj(const std::string& path) { return *SceneManager::Instance().ActiveScene()->Find(path); }

// Climbs to the root and joins the names on the way back, so a failure message gives the path in
// the form Obj takes, such as SettingsWindow/Panel.
std::string PathOf(const GameObject& o) { return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name(); }

// True when r lies wholly within outer, with half a pixel allowed at each edge: for an outer
// rectangle from 0 to 412, r may start at -0.5 and end at 412.5. The order of the arguments
// matters, and the background check below turns it round on purpose.
bool Inside(const RectF& r, const RectF& outer) {
    constexpr float kSlack = 0.5f;  // edges are drawn at whole pixels
    return r.x >= outer.x - kSlack && r.y >= outer.y - kSlack && r.x + r.w <= outer.x + outer.w + kSlack &&
           r.y + r.h <= outer.y + outer.h + kSlack;
}

std::string Describe(const RectF& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
    return out.str();
}

// Every shown button and every shown label with a text lies inside the safe rectangle.
void ExpectAllShownInside(const RectF& safe, const std::string& situation) {
    // Walks the scene with an explicit stack, starting from every root.
    std::vector<GameObject*> stack;
    for (const auto& root : SceneManager::Instance().ActiveScene()->roots()) stack.push_back(root.get());
    int checked = 0;
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skipping before the children are pushed leaves out the whole hidden subtree, since
        // nothing below an inactive object is active in the hierarchy.
        if (!o->activeInHierarchy()) continue;
        for (const auto& child : o->children()) stack.push_back(child.get());
        const auto* rect = o->GetComponent<RectTransform>();
        const Text* label = o->GetComponent<Text>();
        const bool shownText = label && label->enabled && !label->text.empty();
        // A button counts even when it carries no text; a label counts only while it is enabled
        // and has something to show.
        if (!rect || (!shownText && !o->GetComponent<Button>())) continue;
        EXPECT_TRUE(Inside(rect->ScreenRect(), safe)) << situation << ": " << PathOf(*o) << " at " << Describe(rect->ScreenRect())
                                                      << " leaves the safe rectangle " << Describe(safe);
        ++checked;
    }
    // Without a lower bound, a scene with nothing shown would pass unnoticed.
    EXPECT_GE(checked, 2) << situation;  // the play HUD has two texts
}

struct Phone {
    const char* name;
    int w, h;
    // In the pixels of w and h. For the first phone, 59 and 34 come off the height, so 412 x 915
    // leaves a safe rectangle of 412 x 822.
    SafeInsets insets;
};

}  // namespace

TEST(ScreenFit, ButtonsAndTextsKeepOutOfTheNotchAndTheHomeBar) {
    const Phone phones[] = {
        {"notch and home bar", 412, 915, {59, 0, 34, 0}},
        {"a shorter phone with a notch", 360, 640, {47, 0, 34, 0}},
        {"rounded corners on the sides", 412, 915, {24, 16, 20, 16}},
        {"a tablet with a home bar", 768, 1024, {24, 0, 20, 0}},
    };
    for (const Phone& phone : phones) {
        SCOPED_TRACE(phone.name);
        // Each phone gets a game of its own, with its insets and saved progress set by the
        // callback. SavedProgress returns a function, hence the second pair of parentheses.
        TestGame game(phone.w, phone.h, [&phone] {
            Screen::SetInsets(phone.insets);
            SavedProgress(3, 5)();  // both level buttons at stage select
        });
        game.WaitForPanel();
        const RectF safe = Screen::SafeRect();
        // The controller works with the size of the safe rectangle, not with that of the phone.
        EXPECT_EQ(game.gc().ScreenSize(), Vec2(safe.w, safe.h));
        ExpectAllShownInside(safe, "stage select");

        // The game area lies in the safe rectangle; the background fills the whole screen.
        const Vec2 screen{static_cast<float>(phone.w), static_cast<float>(phone.h)};
        // Both cameras are asked with the full screen size, so their rectangles can be compared
        // with the safe rectangle and with the screen.
        const RectF area = Obj("MainCamera").GetComponent<Camera>()->PixelRect(screen);
        EXPECT_TRUE(Inside(area, safe)) << "game area " << Describe(area);
        // Inside alone would also accept an area that is too small, so the size is compared with
        // the controller's as well.
        EXPECT_NEAR(area.w, game.gc().GameSize().x, 0.5f);
        EXPECT_NEAR(area.h, game.gc().GameSize().y, 0.5f);
        const RectF background = Obj("BackgroundCamera").GetComponent<Camera>()->PixelRect(screen);
        // Here the screen must lie inside the background: the background may reach past the edges
        // but may not leave a strip uncovered.
        EXPECT_TRUE(Inside({0, 0, screen.x, screen.y}, background)) << "background " << Describe(background);

        auto& ui = *Obj("UiController").GetComponent<UiController>();
        ui.OnClickHelpButton();
        game.Frames(40);
        ExpectAllShownInside(safe, "help");
        // The steps from here on build on each other, so a click that fails ends the test instead
        // of checking the wrong window.
        ASSERT_TRUE(game.Click("HelpWindow/CloseButton"));
        game.Frames(40);
        ASSERT_TRUE(game.Click("SettingsButton"));
        game.Frames(2);
        // The row is hidden on the desktop, so it is switched on by hand to have its place checked
        // too.
        Obj("SettingsWindow/Panel/VibrationToggleRow").SetActive(true);  // the browser's row too
        ExpectAllShownInside(safe, "settings");
        ASSERT_TRUE(game.Click("SettingsWindow/CloseButton"));
        game.Frames(2);
        ui.ShowEndingWindow();
        game.Frames(40);
        ExpectAllShownInside(safe, "ending");
        ASSERT_TRUE(game.Click("EndingWindow/OkButton"));
        game.Frames(2);
        Obj("InHouseAdsWindow").SetActive(true);
        game.Frames(2);
        ExpectAllShownInside(safe, "in-house");
        Obj("InHouseAdsWindow").SetActive(false);

        // The point is taken from the safe rectangle, so it cannot fall into an inset. On the
        // phone with rounded sides x is 16 + 380 * 0.25 = 111.
        game.Tap(safe.x + safe.w * 0.25f, safe.y + safe.h * 0.5f);
        ASSERT_TRUE(game.RunUntilPhase(phase::PLAY, 10));
        game.Frames(2);
        ExpectAllShownInside(safe, "play");
        ui.ShowContinueWindow();
        // Opened without closing the continue window, so one walk checks the texts and buttons of
        // both. The callbacks can be null because no button is pressed afterwards.
        ui.ShowMessageWindow(LocalizationManager::ERROR_1, nullptr, nullptr);
        game.Frames(40);
        ExpectAllShownInside(safe, "continue and message");
    }
}

TEST(ScreenFit, ATurnedPhoneIsAskedToTurnUprightInBothLanguages) {
    struct Turned {
        int w, h;
    };
    for (const char* language : {"en", "ja"}) {
        for (const Turned size : {Turned{915, 412}, Turned{640, 360}, Turned{1024, 768}}) {
            SCOPED_TRACE(testing::Message() << language << " " << size.w << "x" << size.h);
            TestGame game(size.w, size.h, [language] {
                // Line widths and heights are measured below, so the SDL rasterizer is set for
                // this test.
                FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
                SystemLanguage::SetOverride(language);
                SavedProgress(1, 1)();
            });
            game.WaitForPanel();
            // The turned state is set explicitly; the wide window size only decides how much room
            // the text has.
            Screen::SetTurned(true);
            game.Frames(1);
            ASSERT_TRUE(Obj("TurnScreenCanvas/TurnScreen").activeInHierarchy());
            Text& text = *Obj("TurnScreenCanvas/TurnScreen/Panel/TurnText").GetComponent<Text>();
            // The expected text comes from the same table, so the check follows the language of
            // the pass.
            EXPECT_EQ(text.text, LocalizationManager::Instance().GetText(LocalizationManager::TURN_UPRIGHT));
            const RectF box = text.rectTransform()->ScreenRect();
            const std::vector<TextLine>& lines = text.Lines();
            ASSERT_FALSE(lines.empty());
            // The family is chosen from the text itself, so English and Japanese are each measured
            // with the font picked for them.
            const int lineHeight = FontRasterizer::Get()->LineHeight(FontRasterizer::FamilyFor(text.text), text.fontPx());
            // The height of the block is one step for each line after the first plus one full
            // line: three lines with a step of 30 and a line height of 36 need 96 pixels.
            EXPECT_LE(static_cast<float>(text.lineStepPx()) * static_cast<float>(lines.size() - 1) + static_cast<float>(lineHeight), box.h + 0.5f);
            for (const TextLine& line : lines) EXPECT_LE(static_cast<float>(line.widthPx), box.w + 0.5f) << line.utf8;
            const RectF panel = Obj("TurnScreenCanvas/TurnScreen/Panel").GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(panel, Screen::SafeRect())) << Describe(panel);
        }
    }
    // These were set through static calls and do not belong to one game, so they are put back
    // after the last one is gone.
    SystemLanguage::SetOverride("");
    GameServices::Reset();
    FontRasterizer::Set(nullptr);
}
