// Labels: where lines break (Latin and Japanese), when text is rasterised again, alignment,
// and the real fonts: Japanese drawn as glyphs, long texts kept inside their rectangle.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneDrawer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FontRasterizer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"
#include "tests/support/TestGame.h"

namespace {

// ---------------------------------------------------------------------------------------
// Line breaking, measured in character cells: a Latin character is 1 wide, a Japanese one 2.

float Cells(std::string_view utf8) {
    float w = 0;
    for (const Utf8::CodePoint& cp : Utf8::Decode(utf8)) w += cp.value > 0xFF ? 2.0f : 1.0f;
    return w;
}

TEST(TextLayoutBreaks, LatinAtSpacesJapaneseAnywhereButBeforeClosingMarks) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"the quick brown fox", 10, {"the quick", "brown fox"}},
        {"go antidisestablishment", 8, {"go", "antidise", "stablish", "ment"}},  // too long: broken anywhere
        {"a  b", 1, {"a", "b"}},                                                  // spaces at a break vanish
        {"あいうえお。かきく", 10, {"あいうえ", "お。かきく"}},                  // 。 never starts a line
        {"あいうえおー", 10, {"あいうえ", "おー"}},
        {"あいう「えお」", 8, {"あいう", "「えお」"}},  // 「 never ends a line
        {"あいうDEPTH", 6, {"あいう", "DEPTH"}},       // a Latin word inside Japanese stays whole
        {"一行目\n\n三行目", 0, {"一行目", "", "三行目"}},
        {"the quick brown fox", 0, {"the quick brown fox"}},  // no wrapping
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<std::string> lines = TextLayout::BreakLines(c.text, c.width, Cells);
        EXPECT_EQ(lines, c.lines);
        for (const std::string& line : lines) {
            if (c.width > 0) {
                EXPECT_LE(Cells(line), c.width) << line;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// A rasteriser that draws every character as a solid block and counts its calls.

class BlockFont : public FontRasterizer {
public:
    explicit BlockFont(int& rasterized) : rasterized_(rasterized) {}
    int MeasureWidth(std::string_view utf8, FontFamily, int px) override { return static_cast<int>(Cells(utf8) * px / 2); }
    int LineHeight(FontFamily, int px) override { return px + 4; }
    Image RasterizeLine(std::string_view utf8, FontFamily family, int px) override {
        ++rasterized_;
        Image image(MeasureWidth(utf8, family, px), px);
        for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = 255;
        return image;
    }

private:
    int& rasterized_;
};

struct TextFixture : ::testing::Test {
    Scene scene{"Text"};
    GameObject* canvas = nullptr;
    std::unique_ptr<SdlRenderDevice> device;
    Image picture;

    void SetUp() override {
        ResetAllServices();
        Screen::Set(450, 800);
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        scene.Run();
    }
    void TearDown() override { FontRasterizer::Set(nullptr); }

    Text& Label(const std::string& utf8, const RectTransformDef& def, float fontSize = 20) {
        GameObject& o = scene.CreateObject("Label", canvas);
        o.AddComponent<RectTransform>(def);
        Text& text = o.AddComponent<Text>(utf8);
        text.fontSize = fontSize;
        return text;
    }
    void Draw() {
        std::string error;
        if (!device || device->Width() != Screen::Width() || device->Height() != Screen::Height()) {
            device = SdlRenderDevice::CreateOffscreen(Screen::Width(), Screen::Height(), error);
        }
        ASSERT_TRUE(device) << error;
        SceneDrawer::DrawFrame(&scene, *device);
        ASSERT_TRUE(device->ReadPixels(picture));
    }
    // The box of pixels brighter than `threshold` in red, screen pixels (y up); w = 0 if none.
    RectI LitBox(int threshold = 128) const {
        int x0 = picture.width, y0 = picture.height, x1 = -1, y1 = -1;
        for (int row = 0; row < picture.height; ++row) {
            for (int x = 0; x < picture.width; ++x) {
                if (picture.Pixel(x, row)[0] <= threshold) continue;
                const int y = picture.height - 1 - row;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        return x1 < 0 ? RectI{} : RectI{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
};

TEST_F(TextFixture, TextIsRasterisedAgainOnlyWhenItsPictureWouldChange) {
    struct Case {
        const char* change;
        std::function<void(Text&)> apply;
        bool rasterisesAgain;
        bool wrap = true;
    };
    const Case cases[] = {
        {"nothing", [](Text&) {}, false},
        {"colour", [](Text& t) { t.color = Color(1, 0, 0, 0.5f); }, false},
        {"alignment", [](Text& t) { t.horizontalAlign = HorizontalAlign::Right; }, false},
        {"position", [](Text& t) { t.rectTransform()->anchoredPosition({30, 40}); }, false},
        {"the same string", [](Text& t) { t.text = std::string("hello there"); }, false},
        {"string", [](Text& t) { t.text = "hello world"; }, true},
        {"font size", [](Text& t) { t.fontSize = 30; }, true},
        {"wrap width", [](Text& t) { t.rectTransform()->SetSize({80, 100}); }, true},
        {"pixel scale", [](Text&) { Screen::Set(900, 1600); }, true},
        {"pixel scale without wrapping", [](Text&) { Screen::Set(900, 1600); }, true, false},
        {"width without wrapping", [](Text& t) { t.rectTransform()->SetSize({80, 100}); }, false, false},
        {"its scale (a pop, a sway)", [](Text& t) { t.gameObject().transform().localScale({1.07f, 1.07f, 1}); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        int rasterized = 0;
        FontRasterizer::Set(std::make_unique<BlockFont>(rasterized));
        Screen::Set(450, 800);
        Text& text = Label("hello there", RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {300, 100}));
        text.wrap = c.wrap;
        Draw();
        ASSERT_GT(rasterized, 0);
        const int before = rasterized;
        c.apply(text);
        Draw();
        EXPECT_EQ(rasterized > before, c.rasterisesAgain);
        scene.Destroy(text.gameObject());
        scene.FlushDestroys();
    }
}

// A string prepared ahead is drawn without laying out in the frame that shows it; a string
// other than the prepared one still is, and preparing what is drawn already costs nothing.
// Preparing goes a line a call.
TEST_F(TextFixture, APreparedStringIsDrawnWithoutLayingOutAgain) {
    int rasterized = 0;
    FontRasterizer::Set(std::make_unique<BlockFont>(rasterized));
    Text& text = Label("DEPTH 1/4", RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {300, 100}));
    Draw();
    text.Prepare("DEPTH 1/4");
    const int drawn = rasterized;
    EXPECT_EQ(drawn, 1);
    text.Prepare("DEPTH 2/4");
    EXPECT_EQ(rasterized, drawn + 1);
    text.Prepare("DEPTH 2/4");
    EXPECT_EQ(rasterized, drawn + 1);
    text.text = "DEPTH 2/4";
    Draw();
    EXPECT_EQ(rasterized, drawn + 1);
    EXPECT_EQ(LitBox().w, 90);  // nine 10 px blocks: the prepared picture is the one drawn
    text.Prepare("DEPTH 3/4");
    text.text = "DEPTH 4/4";
    Draw();
    EXPECT_EQ(rasterized, drawn + 3);
    // A longer text is prepared a line a step; what is left is rasterised when it is shown.
    const std::string page = "ONE\nTWO\nTHREE";
    EXPECT_TRUE(text.Prepare(page));
    EXPECT_EQ(rasterized, drawn + 4);
    EXPECT_TRUE(text.Prepare(page));
    EXPECT_EQ(rasterized, drawn + 5);
    text.text = page;
    Draw();
    EXPECT_EQ(rasterized, drawn + 6);
    EXPECT_FALSE(text.Prepare(page));
    EXPECT_EQ(text.Lines().size(), 3u);
}

// A scaled label is its scale-1 picture drawn scaled about the pivot: twice as large at scale
// 2, nothing at scale 0.
TEST_F(TextFixture, AScaledLabelIsItsPictureScaledAboutThePivot) {
    int rasterized = 0;
    FontRasterizer::Set(std::make_unique<BlockFont>(rasterized));
    RectTransformDef def = RectTransformDef::At({0, 0}, {200, 300}, {200, 100});
    def.pivot = {0.5f, 0.5f};
    Text& text = Label("ABCD", def);
    text.horizontalAlign = HorizontalAlign::Center;
    text.verticalAlign = VerticalAlign::Middle;
    Draw();
    const RectI rest = LitBox();
    ASSERT_EQ(rest.w, 40);
    text.gameObject().transform().localScale({2, 2, 1});
    Draw();
    const RectI big = LitBox();
    EXPECT_EQ(big.w, 2 * rest.w);
    EXPECT_EQ(big.h, 2 * rest.h);
    // The pivot is at (200, 300) px (one canvas unit is a pixel on 450 x 800): the glyphs'
    // offsets from it double.
    EXPECT_NEAR(big.x + 0.5f * big.w - 200.0f, 2.0f * (rest.x + 0.5f * rest.w - 200.0f), 1.0f);
    EXPECT_NEAR(big.y + 0.5f * big.h - 300.0f, 2.0f * (rest.y + 0.5f * rest.h - 300.0f), 1.0f);
    EXPECT_EQ(rasterized, 1);
    text.gameObject().transform().localScale({0, 0, 1});
    Draw();
    EXPECT_EQ(LitBox().w, 0);
}

TEST_F(TextFixture, LinesAreAlignedInsideTheRectangle) {
    int rasterized = 0;
    FontRasterizer::Set(std::make_unique<BlockFont>(rasterized));
    // Two lines of 20 px blocks (10 px per Latin character), 24 px apart, in 200 x 100 px.
    Text& text = Label("AB\nABCD", RectTransformDef::At({0, 0}, {100, 100}, {200, 100}));
    struct Case {
        HorizontalAlign h;
        VerticalAlign v;
        RectI box;  // lit pixels of both lines
    };
    const Case cases[] = {
        {HorizontalAlign::Left, VerticalAlign::Top, {100, 156, 40, 44}},
        {HorizontalAlign::Center, VerticalAlign::Middle, {180, 130, 40, 44}},
        {HorizontalAlign::Right, VerticalAlign::Bottom, {260, 104, 40, 44}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.h));
        text.horizontalAlign = c.h;
        text.verticalAlign = c.v;
        Draw();
        const RectI box = LitBox();
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.w, c.box.w);
        EXPECT_EQ(box.h, c.box.h);
    }
    // The short first line sits at the right edge too, not at the left of the block.
    EXPECT_GT(picture.Pixel(295, picture.height - 1 - 145)[0], 128);
    EXPECT_EQ(picture.Pixel(265, picture.height - 1 - 145)[0], 0);
}

// ---------------------------------------------------------------------------------------
// The real fonts

struct TextFontFixture : TextFixture {
    SdlFontRasterizer* fonts = nullptr;
    void SetUp() override {
        TextFixture::SetUp();
        auto rasterizer = std::make_unique<SdlFontRasterizer>();
        fonts = rasterizer.get();
        FontRasterizer::Set(std::move(rasterizer));
    }
    static int Inked(const Image& image) {
        int n = 0;
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) n += image.rgba[i] > 128 ? 1 : 0;
        return n;
    }
};

TEST_F(TextFontFixture, JapaneseIsDrawnAsGlyphsNotAsMissingGlyphBoxes) {
    ASSERT_FALSE(fonts->FontFile(FontFamily::Latin).empty());
    ASSERT_FALSE(fonts->FontFile(FontFamily::Japanese).empty());
    const Image close = fonts->RasterizeLine("閉じる", FontFamily::Japanese, 32);
    const Image boxes = fonts->RasterizeLine("\U0010FFFD\U0010FFFD\U0010FFFD", FontFamily::Japanese, 32);
    EXPECT_GT(Inked(close), 100);
    EXPECT_NE(close.rgba, boxes.rgba);
    // Boxes would all look alike; glyphs do not.
    EXPECT_NE(fonts->RasterizeLine("閉", FontFamily::Japanese, 32).rgba,
              fonts->RasterizeLine("じ", FontFamily::Japanese, 32).rgba);

    // Through a label on the canvas, tinted red.
    Text& label = Label("閉じる", RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {200, 60}), 40);
    label.color = Color(1, 0, 0);
    Draw();
    const RectI box = LitBox();
    const RectF rect = label.rectTransform()->ScreenRect();
    EXPECT_GT(box.w, 60);
    EXPECT_GE(box.x, rect.x);
    EXPECT_LE(box.x + box.w, rect.x + rect.w);
    int red = 0;
    int other = 0;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        if (picture.rgba[i] <= 128) continue;
        ++(picture.rgba[i + 1] == 0 && picture.rgba[i + 2] == 0 ? red : other);
    }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);  // tinted red, not white
}

TEST_F(TextFontFixture, LongTextsWrapInsideTheirRectangleOnEveryScreen) {
    const std::string english = "Could not get the ad. Please try again after some time in a good communication environment.";
    const std::string japanese = "広告が取得できませんでした。通信環境がよいところで、時間をおいて再度お試しください。";
    const Vec2 screens[] = {{360, 640}, {450, 800}, {1440, 2560}};
    for (const Vec2 screen : screens) {
        Screen::Set(static_cast<int>(screen.x), static_cast<int>(screen.y));
        for (const std::string& utf8 : {english, japanese}) {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " " << utf8);
            Text& text = Label(utf8, RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {300, 400}), 24);
            text.color = Color(1, 0, 0);
            const float limit = 300 * Canvas::PixelsPerUnit();
            const std::vector<TextLine>& lines = text.Lines();
            EXPECT_GE(lines.size(), 3u);
            std::string joined;
            for (const TextLine& line : lines) {
                EXPECT_LE(line.widthPx, limit) << line.utf8;
                joined += line.utf8;
            }
            std::string unspaced = utf8;
            unspaced.erase(std::remove(unspaced.begin(), unspaced.end(), ' '), unspaced.end());
            joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
            EXPECT_EQ(joined, unspaced);  // nothing lost or repeated
            Draw();
            const RectI box = LitBox();
            const RectF rect = text.rectTransform()->ScreenRect();
            EXPECT_GE(box.x, static_cast<int>(rect.x));
            EXPECT_LE(box.x + box.w, static_cast<int>(std::ceil(rect.x + rect.w)));
            scene.Destroy(text.gameObject());
            scene.FlushDestroys();
        }
    }
}

TEST_F(TextFixture, AMissingFontIsReportedOnceAndDrawsNothing) {
    auto rasterizer = std::make_unique<SdlFontRasterizer>(SdlFontFiles{"/nonexistent/latin.ttf", "/nonexistent/ja.ttf"});
    FontRasterizer::Set(std::move(rasterizer));
    LogCapture log;
    Text& text = Label("CLOSE", RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {200, 60}));
    text.color = Color(1, 0, 0);
    Draw();
    Draw();
    EXPECT_EQ(LitBox().w, 0);
    text.text = "閉じる";
    Draw();
    EXPECT_EQ(LitBox().w, 0);
    ASSERT_EQ(log.CountAtLeast(LogSeverity::Error), 2);  // one per family
    EXPECT_NE(log.Entries()[0].text.find("/nonexistent/latin.ttf"), std::string::npos);
    EXPECT_NE(log.Entries()[1].text.find("/nonexistent/ja.ttf"), std::string::npos);
}

}  // namespace
