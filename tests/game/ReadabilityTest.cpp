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
#include "engine/core/Time.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Image.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/play/PlayerBehaviour.h"
#include "game/services/GameServices.h"
#include "game/services/SaveManager.h"
#include "game/ui/InHouseAdsModel.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/UiController.h"
#include "tests/support/TestGame.h"

namespace {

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
// what lies behind it, but not the soft edges of its own strokes). The worst tenth of those surroundings counts, so a label is judged by
// the part of its background nearest its own brightness, not by the average.
Measured MeasureText(Text& text) {
    const Color saved = text.color;
    text.color = saved.WithAlpha(1.0f);  // a blinking text at its brightest
    const Image with = DrawNow();
    text.enabled = false;
    const Image without = DrawNow();
    text.enabled = true;
    text.color = saved;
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
    const double own = Percentile(glyph, 0.5);
    // What is around: the background and the outline, not the soft edges of the glyphs' own
    // thin strokes (pixels the label made nearer its own brightness).
    std::vector<double> around;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (distance(x, y) != 2) continue;
            const double now = Luminance(with.Pixel(x, y)), before = Luminance(without.Pixel(x, y));
            if (std::fabs(own - now) < std::fabs(own - before) - 0.01) continue;
            around.push_back(now);
        }
    }
    if (around.empty()) return m;
    const bool light = own > Percentile(around, 0.5);
    m.drawn = true;
    m.ratio = Ratio(own, Percentile(around, light ? 0.9 : 0.1));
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

// Flashes (WCAG 2.3.1's general and red flash, over an area of a quarter of the screen): the
// screen is cut into its four quarters, and each frame gives each quarter two figures, the mean
// relative luminance of its pixels and the mean red flash measure (R - G - B) x 320 of its
// saturated red pixels (R / (R + G + B) >= 0.8, sRGB 0 … 1; else 0).
struct QuarterFigures {
    double luminance[4] = {};
    double red[4] = {};
};

QuarterFigures Quarters(const Image& picture) {
    QuarterFigures f;
    const int w = picture.width, h = picture.height;
    double count[4] = {};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int q = (y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1);
            const std::uint8_t* p = picture.Pixel(x, y);
            f.luminance[q] += Luminance(p);
            const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
            if (r + g + b > 0 && r / (r + g + b) >= 0.8) f.red[q] += std::max(0.0, (r - g - b) * 320.0);
            count[q] += 1;
        }
    }
    for (int q = 0; q < 4; ++q) {
        f.luminance[q] /= std::max(1.0, count[q]);
        f.red[q] /= std::max(1.0, count[q]);
    }
    return f;
}

// The most flashes in any second of a series of per-frame figures: a transition is a run of
// change between a low and a high point of at least `change` (with, for luminance, the darker
// point below `darkerBelow`); a flash is a pair of opposing transitions.
double MostFlashesPerSecond(const std::vector<double>& series, int fps, double change, double darkerBelow) {
    std::vector<int> at;  // the frames where transitions end
    if (series.empty()) return 0;
    // A zigzag through the series: from the last turn, follow the figure to its extreme and
    // count a transition once it turns back by `change`.
    double turn = series[0], low = series[0], high = series[0], extreme = 0;
    int direction = 0, extremeAt = 0;
    auto transition = [&](double from, double to, int frame) {
        if (std::min(from, to) < darkerBelow) at.push_back(frame);
    };
    for (int i = 1; i < static_cast<int>(series.size()); ++i) {
        const double v = series[static_cast<std::size_t>(i)];
        if (direction == 0) {
            low = std::min(low, v);
            high = std::max(high, v);
            if (v - low >= change) direction = 1, turn = low;
            else if (high - v >= change) direction = -1, turn = high;
            if (direction != 0) extreme = v, extremeAt = i;
        } else if ((v - extreme) * direction > 0) {
            extreme = v, extremeAt = i;
        } else if ((extreme - v) * direction >= change) {
            transition(turn, extreme, extremeAt);
            turn = extreme, extreme = v, extremeAt = i, direction = -direction;
        }
    }
    if (direction != 0) transition(turn, extreme, extremeAt);
    std::size_t most = 0;
    for (std::size_t a = 0, b = 0; b < at.size(); ++b) {
        while (at[b] - at[a] >= fps) ++a;
        most = std::max(most, b - a + 1);
    }
    return static_cast<double>(most) / 2.0;
}

struct FlashRecord {
    std::vector<double> luminance[4];
    std::vector<double> red[4];
    void Add(const Image& picture) {
        const QuarterFigures f = Quarters(picture);
        for (int q = 0; q < 4; ++q) {
            luminance[q].push_back(f.luminance[q]);
            red[q].push_back(f.red[q]);
        }
    }
    // The most flashes in a second, over the four quarters and both kinds.
    double Most(int fps) const {
        double most = 0;
        for (int q = 0; q < 4; ++q) {
            most = std::max(most, MostFlashesPerSecond(luminance[q], fps, 0.1, 0.8));
            most = std::max(most, MostFlashesPerSecond(red[q], fps, 20.0, 1e9));
        }
        return most;
    }
};

// Draws `seconds` of game time frame by frame into a record.
void Record(TestGame& game, FlashRecord& record, double seconds) {
    const double from = Time::Now();
    while (Time::Now() - from < seconds) {
        game.Frames(1);
        record.Add(DrawNow());
    }
}

// A returning player at `level`, with a record there (flawless on even levels, so the star
// shows) and, from level 10 on, the game finished (the ending button shows).
std::function<void()> Prepared(const char* language, int level) {
    return [language, level] {
        FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
        SystemLanguage::SetOverride(language);
        SavedProgress(level, level)();
        auto& store = SettingsStore::Instance();
        store.SetInt(SaveManager::KeyBestTimeMs(level), 83450);
        store.SetInt(SaveManager::KeyBestDeaths(level), level % 2 ? 2 : 0);
        store.SetInt(SaveManager::KEY_GAME_FINISHED, level >= 10 ? 1 : 0);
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

TEST_F(Readability, EveryTextOfTheWindowsHintsNoticesAndPlayStandsOut) {
    const LocalDateTime installed{2026, 12, 1, 10, 0, 0};
    for (const char* language : {"en", "ja"}) {
        SCOPED_TRACE(language);
        TestGame game(360, 640, [language, installed] {
            Prepared(language, 4)();
            LocalClock::Fix(installed);
        });
        game.WaitForPanel();
        ASSERT_TRUE(game.Click("HelpButton"));
        auto& help = *Active().Find("HelpWindow");
        for (int page = 0; page < 4; ++page) {
            game.Frames(40);
            ExpectReadable("HelpWindow", "help page " + std::to_string(page + 1));
            if (page < 3) {
                ASSERT_TRUE(game.Click("HelpWindow/NextButton"));
            }
        }
        ASSERT_TRUE(game.Click("HelpWindow/CloseButton"));
        game.Frames(40);
        ASSERT_FALSE(help.activeSelf());

        // The settings window, from its button on stage select.
        ASSERT_TRUE(game.Click("SettingsButton"));
        game.Frames(40);
        ExpectReadable("SettingsWindow", "settings");
        ASSERT_TRUE(game.Click("SettingsWindow/CloseButton"));
        game.Frames(40);
        ASSERT_FALSE(Active().Find("SettingsWindow")->activeSelf());

        auto& ui = *Active().Find("UiController")->GetComponent<UiController>();
        ui.ShowEndingWindow();
        game.Frames(60);
        ExpectReadable("EndingWindow", "ending");
        ASSERT_TRUE(game.Click("EndingWindow/OkButton"));
        game.Frames(2);
        ui.ShowContinueWindow();
        game.Frames(60);
        ui.ShowMessageWindow(LocalizationManager::ERROR_1, nullptr, nullptr);
        game.Frames(60);
        ExpectReadable("MessageWindow", "message");
        ASSERT_TRUE(game.Click("MessageWindow/CloseButton"));
        Active().Find("ContinueWindow")->SetActive(false);

        // Both apps of the in-house window: due a day after they were first listed.
        auto& model = *Active().Find("InHouseAdsWindow")->GetComponent<InHouseAdsModel>();
        model.draw = [] { return 0; };
        ASSERT_FALSE(model.IsShowInHouseAd());  // lists them
        LocalClock::Fix(LocalDateTime::FromSeconds(installed.ToSeconds() + 2 * InHouseAdsModel::_SHOW_INTERVAL_TIME));
        for (int index = 0; index < 2; ++index) {
            ASSERT_TRUE(model.IsShowInHouseAd());
            model.Show(nullptr);
            game.Frames(60);
            ExpectReadable("InHouseAdsWindow", "in-house " + std::to_string(index));
            ASSERT_TRUE(game.Click("InHouseAdsWindow/CloseButton"));
            game.Frames(30);
        }
        LocalClock::Fix(std::nullopt);

        // The notices that progress is not kept, over the stage select.
        Active().Find("Canvas/SaveNotice/SaveNoticeText")->SetActive(true);
        Text& notice = *Active().Find("Canvas/SaveNotice/SaveNoticeText/Label")->GetComponent<Text>();
        for (const int id : {LocalizationManager::SAVE_FAILING, LocalizationManager::SAVE_NO_FOLDER}) {
            notice.text = LocalizationManager::Instance().GetText(id);
            ExpectReadable("Canvas/SaveNotice", "save notice");
        }
        Active().Find("Canvas/SaveNotice/SaveNoticeText")->SetActive(false);

        // In play: the depth text, both hints over the world, then the continue window after
        // a real death.
        IntoPlay(game);
        game.Frames(30);
        ExpectReadable("Canvas/DepthText", "play");
        Active().Find("Canvas/PlayHint/Marker")->SetActive(true);
        Text& hint = *Active().Find("Canvas/PlayHint/Marker/Label")->GetComponent<Text>();
        for (const int id : {LocalizationManager::HINT_JUMP, LocalizationManager::HINT_STEER}) {
            hint.text = LocalizationManager::Instance().GetText(id);
            ExpectReadable("Canvas/PlayHint", "play hint");
        }
        Active().Find("Canvas/PlayHint/Marker")->SetActive(false);
        SceneComponent<PlayerBehaviour>("Player").IsDead(true);
        ASSERT_TRUE(game.RunUntilPhase(phase::CONTINUE, 300));
        game.Frames(60);
        ExpectReadable("ContinueWindow", "continue");
    }
    GameServices::Reset();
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

TEST(Flashes, TheCounterFindsFlashesAndLetsSlowOrFaintChangeBe) {
    struct Case {
        const char* what;
        std::vector<double> series;  // at 10 frames a second
        double flashes;
    };
    auto wave = [](int period, int frames, double low, double high) {
        std::vector<double> v;
        for (int i = 0; i < frames; ++i) v.push_back((i / (period / 2)) % 2 ? high : low);
        return v;
    };
    const Case cases[] = {
        {"dark and bright every frame", wave(2, 20, 0.0, 1.0), 5},
        {"one bright frame", {0.1, 0.1, 0.9, 0.1, 0.1}, 1},
        {"a slow wave, one flash a second", wave(10, 40, 0.1, 0.6), 1},
        {"faint flicker", wave(2, 20, 0.30, 0.35), 0},
        {"bright flicker above 0.8", wave(2, 20, 0.85, 0.99), 0},
        {"a fade in small steps", {0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4}, 0.5},
        {"still", std::vector<double>(20, 0.4), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MostFlashesPerSecond(c.series, 10, 0.1, 0.8), c.flashes) << c.what;
}

TEST_F(Readability, ADeathAContinueAndAClearFlashAtMostThreeTimesASecond) {
    const int fps = 60;
    {
        TestGame game(360, 640, Prepared("en", 3), fps);
        IntoPlay(game);
        game.Frames(30);
        FlashRecord death;
        Record(game, death, 0.25);  // the screen before, for the flash to rise from
        SceneComponent<PlayerBehaviour>("Player").IsDead(true);
        Record(game, death, 1.5);
        ASSERT_EQ(game.gc().Phase(), phase::CONTINUE);
        game.gc().IsContinuing(true);
        Record(game, death, 3.0);
        EXPECT_LE(death.Most(fps), 3.0) << "death and continue";
        // The same screen strobed by the flash's sprite in white every other frame: what the
        // check must refuse, so the record does see what the camera draws.
        auto& flash = SceneComponent<SpriteRenderer>("MainCamera/DeathFlash");
        const Color red = flash.color;
        FlashRecord strobe;
        for (int i = 0; i < fps; ++i) {
            flash.enabled = i % 2 == 0;
            flash.color = Color(1, 1, 1, 1);
            strobe.Add(DrawNow());
        }
        flash.enabled = false;
        flash.color = red;
        EXPECT_GT(strobe.Most(fps), 3.0) << "a strobe";
    }
    {
        TestGame game(360, 640, Prepared("en", 1), fps);
        IntoPlay(game);
        game.Frames(30);
        FlashRecord clear;
        game.gc().NextPhase(phase::CLEAR);
        Record(game, clear, 4.0);
        EXPECT_LE(clear.Most(fps), 3.0) << "clear";
    }
}
