// On the real main scene, drawn offscreen: a sliding help page and the in-house carousel
// change nothing outside their windows, and the tap ripple grows under the finger in every
// quarter of the screen and leaves nothing behind.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Image.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "game/play/EffectTapBehaviour.h"
#include "game/ui/InHouseAdsModel.h"
#include "tests/support/TestGame.h"

namespace {

Scene& Active() { return *SceneManager::Instance().ActiveScene(); }
GameObject& Obj(const std::string& path) { return *Active().Find(path); }
RectF ScreenRectOf(const std::string& path) { return Obj(path).GetComponent<RectTransform>()->ScreenRect(); }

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

bool Inside(const RectF& r, int x, int y) {  // (x, y): a pixel, y up
    return static_cast<float>(x) + 0.5f >= r.x && static_cast<float>(x) + 0.5f < r.x + r.w && static_cast<float>(y) + 0.5f >= r.y &&
           static_cast<float>(y) + 0.5f < r.y + r.h;
}

struct Difference {
    int outside = 0;  // differing pixels outside the rectangle
    int inside = 0;
};

// Compares two pictures of the same size, pixel by pixel, outside and inside `r` (screen pixels).
Difference Compare(const Image& a, const Image& b, const RectF& r) {
    Difference d;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            const std::uint8_t* p = a.Pixel(x, a.height - 1 - y);
            const std::uint8_t* q = b.Pixel(x, b.height - 1 - y);
            if (p[0] == q[0] && p[1] == q[1] && p[2] == q[2]) continue;
            ++(Inside(r, x, y) ? d.inside : d.outside);
        }
    }
    return d;
}

// Draws the frame as it is and again with `part` hidden (no game time passes between them):
// what the part adds to the picture.
Difference WhatItAdds(const std::string& part, const RectF& window) {
    const Image with = DrawNow();
    Obj(part).SetActive(false);
    const Image without = DrawNow();
    Obj(part).SetActive(true);
    return Compare(with, without, window);
}

struct ScreenSize {
    int w, h;
};

class RealFonts : public ::testing::Test {
protected:
    // A game starts from a fresh engine: each installs the fonts again.
    static void InstallFonts() { FontRasterizer::Set(std::make_unique<SdlFontRasterizer>()); }
    void SetUp() override { InstallFonts(); }
    void TearDown() override {
        FontRasterizer::Set(nullptr);
        SystemLanguage::SetOverride("");
        SystemLanguage::SetSource(nullptr);
    }
};

using WindowClip = RealFonts;
using TapRipple = RealFonts;

}  // namespace

TEST_F(WindowClip, ASlidingHelpPageDrawsNothingOutsideTheWindow) {
    for (const char* language : {"en", "ja"}) {
        for (const ScreenSize screen : {ScreenSize{450, 1000}, ScreenSize{450, 600}}) {
            SCOPED_TRACE(testing::Message() << language << " " << screen.w << "x" << screen.h);
            TestGame game(screen.w, screen.h, [language] {
                InstallFonts();
                SystemLanguage::SetOverride(language);
                SavedProgress(4, 4)();
            });
            game.WaitForPanel();
            ASSERT_TRUE(game.Click("HelpButton"));
            game.Frames(30);
            const RectF window = ScreenRectOf("HelpWindow/Panel");
            const RectF strip = ScreenRectOf("HelpWindow/Panel/Pages");
            // Forward through every page and back to the first: in each slide's frames the
            // pages (text and picture) add pixels inside the strip and none outside the window.
            // (The page shown before is hidden at once; the new one slides in.)
            for (const char* button : {"HelpWindow/NextButton", "HelpWindow/NextButton", "HelpWindow/NextButton",
                                       "HelpWindow/PrevButton", "HelpWindow/PrevButton", "HelpWindow/PrevButton"}) {
                SCOPED_TRACE(button);
                ASSERT_TRUE(game.Click(button));
                int framesWithPage = 0;  // the page comes in from the strip's edge
                for (int frame = 0; frame < 12; ++frame) {
                    game.Frames(1);
                    const Difference d = WhatItAdds("HelpWindow/Panel/Pages/Content", window);
                    EXPECT_EQ(d.outside, 0) << "frame " << frame;
                    framesWithPage += d.inside > 0 ? 1 : 0;
                }
                EXPECT_GE(framesWithPage, 8);
                const float x = Obj("HelpWindow/Panel/Pages/Content").GetComponent<RectTransform>()->anchoredPosition().x;
                EXPECT_NE(std::fmod(x, 400.0f), 0.0f) << "the slide is still on its way";
                game.Frames(60);
            }
            // The strip lies inside the window, so its clip is the tighter one.
            EXPECT_GE(strip.x, window.x);
            EXPECT_LE(strip.x + strip.w, window.x + window.w);
        }
    }
}

TEST_F(WindowClip, TheNextScreenshotOfTheCarouselStaysInsideItsFrame) {
    for (const ScreenSize screen : {ScreenSize{450, 1000}, ScreenSize{450, 600}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        TestGame game(screen.w, screen.h, [] {
            InstallFonts();
            LocalClock::Fix(LocalDateTime{2026, 12, 1, 10, 0, 0});
        });
        game.WaitForPanel();
        auto& model = *Obj("InHouseAdsWindow").GetComponent<InHouseAdsModel>();
        model.Show(nullptr);
        const RectF carousel = ScreenRectOf("InHouseAdsWindow/Frame/Carousel");
        // At rest (the header and footer are in by 2.3 s) and while the next one slides in
        // (2.5 s ... 2.85 s), the two screenshots add nothing outside the carousel.
        int at = 0;
        for (const int step : {140, 16, 4, 4, 4}) {  // frames to run before each look
            game.Frames(step);
            at += step;
            const Difference first = WhatItAdds("InHouseAdsWindow/Frame/Carousel/MainImage01", carousel);
            const Difference second = WhatItAdds("InHouseAdsWindow/Frame/Carousel/MainImage02", carousel);
            EXPECT_EQ(first.outside + second.outside, 0) << "frame " << at;
            EXPECT_GT(first.inside + second.inside, 0) << "frame " << at;
        }
    }
    LocalClock::Fix(std::nullopt);
}

namespace {

// The ripples on the canvas now.
std::vector<GameObject*> Ripples() {
    std::vector<GameObject*> found;
    for (const auto& child : Obj("Canvas").children()) {
        if (!child->isDestroyed() && child->GetComponent<EffectTapBehaviour>()) found.push_back(child.get());
    }
    return found;
}

}  // namespace

TEST_F(TapRipple, GrowsUnderTheFingerInEveryQuarterAndLeavesNothingAtRest) {
    for (const ScreenSize screen : {ScreenSize{450, 1000}, ScreenSize{450, 600}, ScreenSize{1080, 1920}}) {
        const float w = static_cast<float>(screen.w);
        const float h = static_cast<float>(screen.h);
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        TestGame game(screen.w, screen.h, InstallFonts);
        game.WaitForPanel();
        ASSERT_TRUE(game.Click("HelpButton"));  // its backdrop keeps the presses from starting a play
        game.Frames(20);
        ASSERT_TRUE(Ripples().empty());  // nothing of it before the first press
        const Vec2 presses[] = {{0.1f * w, 0.08f * h}, {0.9f * w, 0.08f * h}, {0.1f * w, 0.92f * h}, {0.9f * w, 0.92f * h}};
        for (const Vec2 at : presses) {
            SCOPED_TRACE(testing::Message() << "press at " << at.x << ", " << at.y);
            Input::QueueDown(at);
            game.Frames(1);
            ASSERT_EQ(Ripples().size(), 1u);
            GameObject& ripple = *Ripples().front();
            const RectF rect = ripple.children().front()->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_TRUE(Inside(rect, static_cast<int>(at.x), static_cast<int>(at.y)));
            EXPECT_NEAR(rect.x + rect.w / 2, at.x, 1.0f);
            EXPECT_NEAR(rect.y + rect.h / 2, at.y, 1.0f);
            // It is drawn there: hiding it changes pixels near the press and nowhere far from it.
            const RectF near{at.x - rect.w, at.y - rect.h, 2 * rect.w, 2 * rect.h};
            const Difference d = WhatItAdds("Canvas/" + ripple.name(), near);
            EXPECT_GT(d.inside, 0);
            EXPECT_EQ(d.outside, 0);
            Input::QueueUp(at);
            game.Frames(10);  // 0.15 s of life (9 frames), fading out, then it is gone
            EXPECT_TRUE(Ripples().empty());
        }
    }
}

TEST_F(TapRipple, OnAButtonItFramesTheButtonAndNeverCoversItsLabel) {
    for (const ScreenSize screen : {ScreenSize{450, 1000}, ScreenSize{768, 1024}}) {
        SCOPED_TRACE(testing::Message() << screen.w << "x" << screen.h);
        TestGame game(screen.w, screen.h, [] {
            InstallFonts();
            SavedProgress(3, 3)();
        });
        game.WaitForPanel();
        // The help button on stage select, then the window's page buttons and its OK, each
        // pressed at its centre; the last is let go off it, so the window stays.
        for (const char* path : {"HelpButton", "HelpWindow/NextButton", "HelpWindow/PrevButton", "HelpWindow/CloseButton"}) {
            SCOPED_TRACE(path);
            game.Frames(40);  // a page slides in
            const RectF button = ScreenRectOf(path);
            Input::QueueDown({button.x + 0.5f * button.w, button.y + 0.5f * button.h});
            game.Frames(1);
            ASSERT_EQ(Ripples().size(), 1u);
            GameObject& ripple = *Ripples().front();
            const RectF ring = ripple.children().front()->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_LT(ring.x, button.x);
            EXPECT_LT(ring.y, button.y);
            EXPECT_GT(ring.x + ring.w, button.x + button.w);
            EXPECT_GT(ring.y + ring.h, button.y + button.h);
            // Drawn around it: nothing of it inside the button, something just outside.
            for (int frame = 0; frame < 8; frame += 4) {
                const RectF inner{button.x + 1.0f, button.y + 1.0f, button.w - 2.0f, button.h - 2.0f};
                EXPECT_EQ(WhatItAdds("Canvas/" + ripple.name(), inner).inside, 0) << "frame " << frame;
                const RectF around{button.x - 30.0f, button.y - 30.0f, button.w + 60.0f, button.h + 60.0f};
                EXPECT_GT(WhatItAdds("Canvas/" + ripple.name(), around).inside, 0) << "frame " << frame;
                game.Frames(4);
            }
            Input::QueueUp(std::string(path) == "HelpWindow/CloseButton" ? Vec2{2.0f, 2.0f} : Vec2{button.x + 0.5f * button.w, button.y + 0.5f * button.h});
            game.Frames(10);
            EXPECT_TRUE(Ripples().empty());
        }
    }
}
