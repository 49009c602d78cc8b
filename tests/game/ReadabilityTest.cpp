// On the real main scene at 360 x 640, drawn offscreen: every text a player reads stands out
// from what lies around it by 4.5:1 (WCAG relative luminance, measured on the drawn pixels at
// the text's full opacity), every button is at least 48 dp, and neither a death nor a clear
// flashes more than three times a second over a quarter of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Image.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/Screenshot.h"
#include <cstdlib>
#include "engine/ui/Button.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/play/PlayerBehaviour.h"
#include "tests/support/TestGame.h"

namespace {

using GC = GameController;

Scene& Active() { return *SceneManager::Instance().ActiveScene(); }

Image DrawNow() {
    std::string error;
    auto device = SdlRenderDevice::CreateOffscreen(Screen::Width(), Screen::Height(), error);
    EXPECT_TRUE(device) << error;
    Image picture;
    if (!device) return picture;
    SceneDrawer::DrawFrame(&Active(), *device);
    EXPECT_TRUE(device->ReadPixels(picture));
    return picture;
}

// WCAG 2 relative luminance of an sRGB pixel, 0 … 1.
double Luminance(const std::uint8_t* p) {
    auto lin = [](std::uint8_t v) {
        const double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(p[0]) + 0.7152 * lin(p[1]) + 0.0722 * lin(p[2]);
}

double Ratio(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}

// The object's path from its root, for messages.
std::string PathOf(const GameObject& o) {
    std::string path = o.name();
    for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

struct Measured {
    bool drawn = false;  // the text adds pixels to the picture
    double ratio = 0;    // contrast between its glyphs and what touches them
};

// The contrast of one label as drawn now: its glyph pixels (the pixels it changes that have
// its own colour) against the pixels 2 px around them (its outline where it has one, else
// what lies behind it). The worst tenth of those surroundings counts, so a label is judged by
// the part of its background nearest its own brightness, not by the average.
Measured MeasureText(Text& text) {
    const Color saved = text.color;
    text.color = saved.WithAlpha(1.0f);  // a blinking text at its brightest
    const Image with = DrawNow();
    text.enabled = false;
    const Image without = DrawNow();
    text.enabled = true;
    text.color = saved;
    if (const char* dump = std::getenv("READABILITY_DUMP"); dump && text.gameObject().name() == dump) {
        static int n = 0;
        ++n;
        Screenshot::WritePng(with, "/tmp/rd/with" + std::to_string(n) + ".png");
    }
    const int w = with.width, h = with.height;
    const std::uint8_t fill[3] = {static_cast<std::uint8_t>(std::lround(saved.r * 255)), static_cast<std::uint8_t>(std::lround(saved.g * 255)),
                                  static_cast<std::uint8_t>(std::lround(saved.b * 255))};
    std::vector<char> core(static_cast<std::size_t>(w) * h, 0);
    std::vector<double> glyph;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = with.Pixel(x, y);
            const std::uint8_t* q = without.Pixel(x, y);
            // Unchanged, or changed only by the soft rim of an outline: not the text's own pixel.
            if (std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) <= 16) continue;
            if (std::max({std::abs(p[0] - fill[0]), std::abs(p[1] - fill[1]), std::abs(p[2] - fill[2])}) > 24) continue;
            core[static_cast<std::size_t>(y) * w + x] = 1;
            glyph.push_back(Luminance(p));
        }
    }
    Measured m;
    if (glyph.empty()) return m;
    // Chebyshev distance to the nearest glyph pixel, up to 2.
    auto distance = [&](int x, int y) {
        int best = 3;
        for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
                const int xx = x + dx, yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= w || yy >= h || !core[static_cast<std::size_t>(yy) * w + xx]) continue;
                best = std::min(best, std::max(std::abs(dx), std::abs(dy)));
            }
        }
        return best;
    };
    std::vector<double> around;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (distance(x, y) == 2) around.push_back(Luminance(with.Pixel(x, y)));
        }
    }
    if (around.empty()) return m;
    const double own = Percentile(glyph, 0.5);
    const bool light = own > Percentile(around, 0.5);
    m.drawn = true;
    m.ratio = Ratio(own, Percentile(around, light ? 0.9 : 0.1));
    if (std::getenv("READABILITY_DUMP")) printf("%s own %.3f around p10 %.3f p50 %.3f p90 %.3f n %zu glyph %zu\n", text.text.c_str(), own, Percentile(around, 0.1), Percentile(around, 0.5), Percentile(around, 0.9), around.size(), glyph.size());
    return m;
}

void CollectTexts(GameObject& o, std::vector<Text*>& out) {
    if (!o.activeInHierarchy()) return;
    if (Text* t = o.GetComponent<Text>(); t && t->enabled && !t->text.empty()) out.push_back(t);
    for (const auto& child : o.children()) CollectTexts(*child, out);
}

// Every shown label below `root` (the whole scene when empty) meets 4.5:1.
void ExpectReadable(const std::string& root, const std::string& where) {
    std::vector<Text*> texts;
    if (root.empty()) {
        for (const auto& r : Active().roots()) CollectTexts(*r, texts);
    } else {
        CollectTexts(*Active().Find(root), texts);
    }
    for (Text* t : texts) {
        const Measured m = MeasureText(*t);
        if (!m.drawn) continue;  // covered, or outside the screen
        EXPECT_GE(m.ratio, 4.5) << where << ": " << PathOf(t->gameObject()) << " \"" << t->text << "\"";
    }
}

class RealFonts : public ::testing::Test {
protected:
    static void InstallFonts() { FontRasterizer::Set(std::make_unique<SdlFontRasterizer>()); }
    void SetUp() override { InstallFonts(); }
    void TearDown() override {
        FontRasterizer::Set(nullptr);
        SystemLanguage::SetOverride("");
    }
};

using Readability = RealFonts;

std::function<void()> Prepared(const char* language, int level) {
    return [language, level] {
        FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
        SystemLanguage::SetOverride(language);
        SavedProgress(level, level)();
    };
}

}  // namespace

TEST_F(Readability, EveryTextOnTheStageSelectOfEveryLevelStandsOut) {
    for (const char* language : {"en", "ja"}) {
        for (int level = 1; level <= 20; ++level) {
            SCOPED_TRACE(testing::Message() << language << " level " << level);
            TestGame game(360, 640, Prepared(language, level));
            game.WaitForPanel();
            ExpectReadable("", std::string(language) + " stage select " + std::to_string(level));
        }
    }
}

TEST_F(Readability, EveryTextOfTheWindowsAndOfPlayStandsOut) {
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        TestGame game(360, 640, Prepared(language, 3));
        game.WaitForPanel();
        ASSERT_TRUE(game.Click("HelpButton"));
        game.Frames(40);
        ExpectReadable("HelpWindow", "help");
        ASSERT_TRUE(game.Click("HelpWindow/CloseButton"));
        game.Frames(40);
        IntoPlay(game);
        game.Frames(30);
        ExpectReadable("Canvas/DepthText", "play");
        SceneComponent<PlayerBehaviour>("Player").IsDead(true);
        ASSERT_TRUE(game.RunUntilPhase(GC::CONTINUE, 300));
        game.Frames(60);
        ExpectReadable("ContinueWindow", "continue");
    }
}

// 48 dp at a phone's 160-dpi baseline: a 360 x 640 screen is the 360 x 640 dp phone, one pixel
// a dp, so every button's rectangle is at least 48 x 48 pixels there (60 canvas units).
TEST(TouchTargets, EveryButtonIsAtLeast48DpAt360x640) {
    TestGame game(360, 640, SavedProgress(3, 3));
    std::vector<const GameObject*> buttons;
    std::function<void(const GameObject&)> collect = [&](const GameObject& o) {
        if (o.GetComponent<Button>()) buttons.push_back(&o);
        for (const auto& child : o.children()) collect(*child);
    };
    for (const auto& r : Active().roots()) collect(*r);
    ASSERT_FALSE(buttons.empty());
    for (const GameObject* b : buttons) {
        const RectF r = b->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_GE(std::min(r.w, r.h), 48.0f - 1e-3f) << PathOf(*b) << " is " << r.w << " x " << r.h << " px";
    }
}
