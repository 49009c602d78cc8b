// Cameras, sprites and offscreen drawing: fitting, conversions, culling, order, flip, opacity.

#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteSheet.h"
#include "tests/support/TestGame.h"

namespace {

// The game's rule for the main camera: 18 world units across, a height-to-width ratio
// between 12/9 and 20/9, centred with bars where the screen is too tall or too wide.
void FitMainCamera(Camera& camera, Vec2 screen) {
    // The screen's height for a width of 9, so 360 x 640 gives 16 and 800 x 600 gives 6.75.
    const float a = screen.y / screen.x * 9.0f;
    // Held to 12 ... 20 and used as the half height too: the area is 9 wide to h high, so its full
    // width is 2h * 9 / h = 18 units whatever h is.
    const float h = a > 20.0f ? 20.0f : (a < 12.0f ? 12.0f : a);
    const float r = h / 9.0f;
    const float s = screen.y / screen.x;
    camera.orthographicSize = h;
    // The screen is wider than the area may be, so the bars go left and right. For 800 x 600, r is
    // 1.333 and s is 0.75, which makes w 0.5625: 450 pixels starting at 175.
    if (r > s) {
        const float w = s / r;
        camera.rect = {(1 - w) * 0.5f, 0, w, 1};
    } else {
        // Too tall, or an exact fit. For 360 x 840, v is 2.222 / 2.333 = 0.952, so 800 of the 840
        // pixels are used with 20 free below and above; when r equals s, v is 1 and the whole
        // screen is used.
        const float v = r / s;
        camera.rect = {0, (1 - v) * 0.5f, 1, v};
    }
}

// Images keep their top row first while the tests count y upwards like the world, so y is turned
// round: in a picture 100 high, 0 reads row 99. The result is 0xRRGGBB with alpha left out, to
// compare with the values given to Color::Hex.
std::uint32_t PixelAt(const Image& image, int x, int yFromBottom) {
    const std::uint8_t* p = image.Pixel(x, image.height - 1 - yFromBottom);
    return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

// A running scene with one camera at the origin and a small offscreen target. One world unit is 10
// pixels and the world origin falls at pixel (50, 50), which is why the tests sample there.
struct DrawFixture : ::testing::Test {
    Scene scene{"Draw"};
    std::unique_ptr<SdlRenderDevice> device;
    Camera* camera = nullptr;

    void SetUp() override {
        ResetAllServices();
        std::string error;
        device = SdlRenderDevice::CreateOffscreen(100, 100, error);
        ASSERT_TRUE(device) << error;
        GameObject& cam = scene.CreateObject("Camera");
        // The view goes towards positive z, so the camera stands well back to have all the sprites
        // in front of it.
        cam.transform().localPosition({0, 0, -100});
        camera = &cam.AddComponent<Camera>();
        camera->orthographicSize = 5;  // 10 x 10 world units on 100 x 100 pixels
        scene.Run();
    }
    // The default 2 x 2 square at the origin covers pixels 40 ... 59 both ways. The scene owns the
    // object; the returned reference lets a test alter the sprite between draws and ends with the
    // object's destruction.
    SpriteRenderer& Square(Vec3 at, Color color, Vec2 size = {2, 2}) {
        GameObject& o = scene.CreateObject("Square");
        o.transform().localPosition(at);
        auto& s = o.AddComponent<SpriteRenderer>();
        s.color = color;
        s.size = size;
        return s;
    }
    // Renders a complete new frame at each call, so changes made since the last call show up. The
    // check is an EXPECT because gtest's ASSERT macros need a function that returns void.
    Image Draw() {
        SceneDrawer::DrawFrame(&scene, *device);
        Image image;
        EXPECT_TRUE(device->ReadPixels(image));
        return image;
    }
};

}  // namespace

TEST(Camera, FitsTheGameAreaOnEveryScreen) {
    struct Case {
        float w, h;
        float halfHeight;
        RectF pixels;
    };
    // In turn: a ratio inside the limits, one beyond the tall limit, one exactly on it (no bars),
    // and one beyond the wide limit.
    const Case cases[] = {
        {360, 640, 16, {0, 0, 360, 640}},
        {360, 840, 20, {0, 20, 360, 800}},
        {360, 800, 20, {0, 0, 360, 800}},
        {800, 600, 12, {175, 0, 450, 600}},
    };
    for (const Case& c : cases) {
        GameObject o("Camera");
        auto& camera = o.AddComponent<Camera>();
        FitMainCamera(camera, {c.w, c.h});
        const RectF px = camera.PixelRect({c.w, c.h});
        EXPECT_FLOAT_EQ(camera.orthographicSize, c.halfHeight);
        EXPECT_NEAR(px.x, c.pixels.x, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(px.y, c.pixels.y, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(px.w, c.pixels.w, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(px.h, c.pixels.h, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(camera.WorldRect({c.w, c.h}).w, 18.0f, 1e-4f);  // always 18 world units across
    }
}

TEST(Camera, ConvertsBetweenWorldAndScreenThroughItsViewport) {
    GameObject o("Camera");
    o.transform().localPosition({99, -84, -100});
    auto& camera = o.AddComponent<Camera>();
    const Vec2 screen{800, 600};
    // The area is 600 pixels high for 24 world units, 25 pixels a unit. The point 9 units left of
    // the centre thus lands at 400 - 225 = 175, the edge of the viewport rather than of the
    // screen.
    FitMainCamera(camera, screen);  // viewport x 175 ... 625
    const Vec2 centre = camera.WorldToScreenPoint({99, -84, 0}, screen);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    const Vec2 leftEdge = camera.WorldToScreenPoint({90, -84, 0}, screen);
    EXPECT_NEAR(leftEdge.x, 175.0f, 1e-3f);
    // By the same scale this is the world point (103, -90). Going there and back catches an offset
    // or scale used in one direction but not in the other.
    const Vec3 back = camera.ScreenToWorldPoint({500, 150}, screen);
    const Vec2 again = camera.WorldToScreenPoint(back, screen);
    EXPECT_NEAR(again.x, 500.0f, 1e-3f);
    EXPECT_NEAR(again.y, 150.0f, 1e-3f);
    // The projection is orthographic: the ray starts at the world x and y under the pixel and runs
    // straight along z, with no spread from the camera's position.
    const Ray ray = camera.ScreenPointToRay({400, 300}, screen);
    EXPECT_NEAR(ray.origin.x, 99.0f, 1e-4f);
    EXPECT_NEAR(ray.origin.y, -84.0f, 1e-4f);
    EXPECT_EQ(ray.direction, Vec3(0, 0, 1));
}

TEST_F(DrawFixture, TheSmallerZIsDrawnInFront) {
    Square({0, 0, 30}, Color::Hex(0xff0000));
    // The nearest square is made second of the three, so drawing by age, in either direction,
    // would show another colour.
    Square({0, 0, 21}, Color::Hex(0x0000ff));
    Square({0, 0, 40}, Color::Hex(0x00ff00));
    EXPECT_EQ(PixelAt(Draw(), 50, 50), 0x0000ffu);
}

TEST_F(DrawFixture, ANegativeScaleMirrorsTheSprite) {
    std::string error;
    // The first "rb" names the frame and the second is its single row of two texels. At ppu 1 each
    // texel is one unit, 10 pixels, so x 45 and 55 are the middles of the two halves.
    const auto sheet = SpriteSheet::Parse("ppu 1\npalette\nr ff0000\nb 0000ff\nframe rb\nrb\n", "rb", error);
    ASSERT_TRUE(sheet) << error;
    SpriteRenderer& s = Square({0, 0, 0}, Color());
    s.sprite = sheet->Frame("rb");  // 2 x 1 world units: red on the left, blue on the right
    Image plain = Draw();
    EXPECT_EQ(PixelAt(plain, 45, 50), 0xff0000u);
    EXPECT_EQ(PixelAt(plain, 55, 50), 0x0000ffu);
    // The mirroring is about the sprite's own origin, so it covers the same pixels as before and
    // the two samples just swap colours.
    s.transform().localScale({-1, 1, 1});
    Image mirrored = Draw();
    EXPECT_EQ(PixelAt(mirrored, 45, 50), 0x0000ffu);
    EXPECT_EQ(PixelAt(mirrored, 55, 50), 0xff0000u);
}

TEST_F(DrawFixture, OpacityBlendsAndZeroHides) {
    // A white sheet filling the whole view, so that whatever the black tile adds shows as
    // darkening.
    Square({0, 0, 50}, Color::Hex(0xffffff), {10, 10});
    SpriteRenderer& tile = Square({0, 0, 10}, Color::Hex(0x000000, 0.0f));
    EXPECT_EQ(PixelAt(Draw(), 50, 50), 0xffffffu);
    tile.color.a = 0.5f;
    const std::uint32_t half = PixelAt(Draw(), 50, 50);
    // Half black over white is 127.5; the margin of 2 allows for rounding in the blend. Red alone
    // is enough, as all the colours here are grey.
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);
}

TEST_F(DrawFixture, BarsOutsideTheViewportShowTheBackgroundCamera) {
    GameObject& bgObject = scene.CreateObject("Background");
    auto& background = bgObject.AddComponent<Camera>();
    // The lower depth puts this camera before the main one, whose black clear then covers the
    // middle of its picture.
    background.depth = -1;
    background.clearWithColor = true;
    background.backgroundColor = Color::Hex(0x203040);
    // The masks have one bit per layer: this camera takes layer 1 and the main one layer 0, so
    // neither draws the other's sprites.
    background.cullingMask = 1u << 1;
    camera->rect = {0.25f, 0, 0.5f, 1};  // a tall game area in the middle
    camera->cullingMask = 1u << 0;
    camera->clearWithColor = true;
    camera->backgroundColor = Color::Hex(0x000000);
    // Larger than the view on purpose: red in the bar proves that the square was drawn there, as
    // the camera's own clear colour would be 0x203040.
    Square({0, 0, 0}, Color::Hex(0xff0000), {100, 100}).layer = 1;  // background world only
    const Image image = Draw();
    EXPECT_EQ(PixelAt(image, 10, 50), 0xff0000u);  // bar: the background world
    EXPECT_EQ(PixelAt(image, 50, 50), 0x000000u);  // game area: the main camera, which skips layer 1
}

// Inactive drawables are left out of a frame's pass; waking, they come back in their place.
TEST_F(DrawFixture, ASpriteThatSleepsAndWakesDrawsInItsOrder) {
    GameObject& level = scene.CreateObject("Level");
    level.SetActive(false);
    // The tile itself is active; it sleeps because its parent does.
    GameObject& tile = scene.CreateObject("Tile", &level);
    auto& under = tile.AddComponent<SpriteRenderer>();  // added while inactive
    under.color = Color::Hex(0xff0000);
    under.size = {2, 2};
    SpriteRenderer& first = Square({0, 0, 5}, Color::Hex(0x00ff00));
    SpriteRenderer& second = Square({0, 0, 5}, Color::Hex(0x0000ff));  // the same z, made later: in front
    auto& world = *scene.FindSystem<RenderWorld>();
    EXPECT_EQ(PixelAt(Draw(), 50, 50), 0x0000ffu);
    // The covered green square counts as drawn, since sprites behind others are not skipped. The
    // sleeping tile does not count.
    EXPECT_EQ(world.LastDrawnSprites(), 2);

    second.gameObject().SetActive(false);
    EXPECT_EQ(PixelAt(Draw(), 50, 50), 0x00ff00u);
    // Both are put to sleep and woken in the reverse of their creation order. Were the place among
    // equal z given by waking, green would come out in front.
    first.gameObject().SetActive(false);
    second.gameObject().SetActive(true);
    first.gameObject().SetActive(true);  // woken last, still drawn behind the later sprite
    EXPECT_EQ(PixelAt(Draw(), 50, 50), 0x0000ffu);

    first.gameObject().SetActive(false);
    second.gameObject().SetActive(false);
    level.SetActive(true);
    EXPECT_EQ(PixelAt(Draw(), 50, 50), 0xff0000u);
    EXPECT_EQ(world.LastDrawnSprites(), 1);

    level.SetActive(false);
    scene.Destroy(level);  // gone while asleep
    scene.Destroy(second.gameObject());
    // No frame loop runs in this fixture, so the deferred destruction has to be carried out by
    // hand. From here on level, tile, under and second refer to destroyed objects; of the sprites
    // only first may still be used.
    scene.FlushDestroys();
    first.gameObject().SetActive(true);
    EXPECT_EQ(PixelAt(Draw(), 50, 50), 0x00ff00u);
    // Exactly one: the destroyed sprites have left nothing behind in the pass.
    EXPECT_EQ(world.LastDrawnSprites(), 1);
}

TEST_F(DrawFixture, DrawingCostsWhatIsOnScreenNotWhatTheSceneHolds) {
    // A tall stage: 60 columns of 200 blocks each, static; the camera sees a 10 x 10 window.
    for (int col = 0; col < 60; ++col) {
        for (int row = 0; row < 200; ++row) {
            // Columns stand 27 units apart, so a window 10 wide meets one at most. Rows are one
            // unit apart going down from y 0, so six of them, 0 to 5, touch the first view.
            SpriteRenderer& block = Square({col * 27.0f, -row * 1.0f, 30}, Color::Hex(0x808080), {1, 1});
            block.isStatic = true;
        }
    }
    Draw();
    auto& world = *scene.FindSystem<RenderWorld>();
    // The bound of 66 is looser than the six blocks in view, leaving room for coarse culling, yet
    // far below the 12000 in the scene.
    EXPECT_LE(world.LastDrawnSprites(), 6 * 11);  // column 0 only: x within -5 ... 5
    // Now over column 10, where rows 95 to 105 touch the view. The lower bound after the draw
    // matters: culling that lost the blocks after a camera move would meet the upper one with
    // zero.
    camera->transform().localPosition({27 * 10, -100, -100});
    Draw();
    EXPECT_GT(world.LastDrawnSprites(), 0);
    EXPECT_LE(world.LastDrawnSprites(), 6 * 11);
}

TEST(SpriteSheet, ParsesFramesAndNamesTheFaultyLine) {
    std::string error;
    const auto sheet = SpriteSheet::Parse(
        "ppu 8\npivot 0.5 0\npalette\nk 102030\nw ffffffff\nframe idle_0\n.kk.\nkwwk\n\nframe idle_1\nkkkk\nkkkk\n", "p", error);
    ASSERT_TRUE(sheet) << error;
    // The sequence gathers the frames whose names are "idle" with a number after an underscore.
    EXPECT_EQ(sheet->Sequence("idle").size(), 2u);
    const SpriteHandle idle = sheet->Frame("idle_0");
    EXPECT_EQ(idle->rect.w, 4);
    // 4 x 2 texels at 8 texels a unit.
    EXPECT_EQ(idle->WorldSize(), Vec2(0.5f, 0.25f));
    EXPECT_EQ(idle->pivot, Vec2(0.5f, 0.0f));

    struct Case {
        const char* text;
        const char* error;
    };
    // Five colour digits, a letter missing from the palette, rows of unequal width, a ppu that is
    // no number, and an empty text. Unequal rows are reported at the line of their frame, not at
    // the odd row.
    for (const Case& c : {Case{"palette\nk 10203\nframe a\nk\n", "line 2:"}, Case{"palette\nk 102030\nframe a\nkx\n", "line 4:"},
                          Case{"frame a\n..\n...\n", "line 1: rows"}, Case{"ppu zero\n", "line 1: ppu"}, Case{"", "line 1: no frames"}}) {
        // Emptied so that a message left from the case before cannot satisfy this one.
        error.clear();
        EXPECT_FALSE(SpriteSheet::Parse(c.text, "bad", error));
        // rfind from position 0 matches at the very start or not at all, so the message must begin
        // with the expected text.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave " << error;
    }
}

// A picture far larger than the screen, scaled up and reaching past every edge, shows the
// same texels wherever it is visible, flipped or not, and nothing outside the clip.
TEST(SdlRenderDevice, APictureBeyondTheScreenEdgesShowsTheRightTexels) {
    std::string error;
    auto device = SdlRenderDevice::CreateOffscreen(60, 50, error);
    ASSERT_TRUE(device) << error;
    // 6 x 5 texels, each its own colour: red counts the column, green the row.
    Image texels(6, 5);
    for (int x = 0; x < 6; ++x) {
        // Steps of 40 and 50 keep neighbours well apart, and the full blue in each texel sets even
        // the first one, with no red or green, apart from the black background.
        for (int y = 0; y < 5; ++y) texels.Set(x, y, Color(x * 40 / 255.0f, y * 50 / 255.0f, 1.0f, 1.0f));
    }
    Texture texture(texels);
    constexpr float kTexel = 23.0f;  // pixels per texel
    // The picture reaches from -64.5 to 73.5 across and from -37.25 to 77.75 up, past all four
    // edges of the 60 x 50 screen. The fractions keep texel borders off whole pixels.
    constexpr float kLeft = -64.5f;  // screen pixels, y up: the picture is 138 x 115 pixels
    constexpr float kBottom = -37.25f;
    const RectI clip{0, 10, 60, 30};  // rows 10 … 39 from the bottom
    struct Case {
        bool flipX, flipY;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "flipX " << c.flipX << ", flipY " << c.flipY);
        device->BeginFrame(Color(0, 0, 0, 1));
        // Set after the clear, so pixels outside the clip hold the frame's black, which is the 0
        // expected below.
        device->SetClip(&clip);
        TextureQuad quad;
        quad.texture = &texture;
        quad.source = {0, 0, 6, 5};
        quad.destination = {kLeft, kBottom, 6 * kTexel, 5 * kTexel};
        quad.flipX = c.flipX;
        quad.flipY = c.flipY;
        quad.tint = Color(1, 1, 1, 1);
        device->Draw(quad);
        Image image;
        ASSERT_TRUE(device->ReadPixels(image));
        for (int x = 0; x < 60; ++x) {
            for (int y = 0; y < 50; ++y) {
                // The pixel's centre in texels from the picture's left edge. For x = 30 it is 95 /
                // 23 = 4.13: column 4, or 1 when flipped. For y = 35, v is 3.16: row 1 from the
                // top, so the unflipped colour is 0xa032ff.
                const float u = (static_cast<float>(x) + 0.5f - kLeft) / kTexel;
                const float v = (static_cast<float>(y) + 0.5f - kBottom) / kTexel;  // up from the bottom
                // Within 1.5 pixels of a texel border, as at y = 30, where v is 2.946 and the
                // border 1.25 pixels away.
                const bool nearEdge = std::abs(u - std::round(u)) * kTexel < 1.5f || std::abs(v - std::round(v)) * kTexel < 1.5f;
                if (nearEdge) continue;  // where the scaling may round either way
                // The cast cuts towards zero, which equals rounding down here because u and v are
                // positive over the whole screen.
                const int column = c.flipX ? 5 - static_cast<int>(u) : static_cast<int>(u);
                const int rowFromTop = c.flipY ? static_cast<int>(v) : 4 - static_cast<int>(v);
                const bool inClip = y >= clip.y && y < clip.y + clip.h;
                const std::uint32_t expected = inClip ? (static_cast<std::uint32_t>(column * 40) << 16) |
                                                            (static_cast<std::uint32_t>(rowFromTop * 50) << 8) | 0xff
                                                      : 0;
                ASSERT_EQ(PixelAt(image, x, y), expected) << "pixel " << x << ", " << y;
            }
        }
    }
}
