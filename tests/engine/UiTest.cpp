// The UI overlay: the canvas scale rule, anchored rectangles and screen positions, drawing
// order, clipping masks, 9-slice frames, the pointer-over-UI test and button clicks.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiInput.h"
#include "tests/support/TestGame.h"

namespace {

void ExpectNear(Vec2 actual, Vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void ExpectRect(const RectF& r, const RectF& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(r.x, expected.x, tolerance);
    EXPECT_NEAR(r.y, expected.y, tolerance);
    EXPECT_NEAR(r.w, expected.w, tolerance);
    EXPECT_NEAR(r.h, expected.h, tolerance);
}

GameObject& UiObject(Scene& scene, const std::string& name, GameObject* parent, const RectTransformDef& def) {
    GameObject& o = scene.CreateObject(name, parent);
    o.AddComponent<RectTransform>(def);
    return o;
}

// A running scene with a canvas, loaded through the scene manager so that it is the active one.
struct UiFixture : ::testing::Test {
    HeadlessBackend backend{60, 450, 800};
    FrameLoop loop{backend};
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;

    void SetUp() override { ResetAllServices(); }
    void TearDown() override { EngineContext::Reset(); }

    void Build(std::function<void(Scene&, GameObject& canvas)> build) {
        SceneManager::Instance().Register("Ui", [this, build](Scene& s) {
            GameObject& c = s.CreateObject("Canvas");
            c.AddComponent<RectTransform>();
            c.AddComponent<Canvas>();
            canvas = &c;
            build(s, c);
        });
        SceneManager::Instance().LoadScene("Ui");
        SceneManager::Instance().ApplyPendingLoad();
        scene = SceneManager::Instance().ActiveScene();
        std::string unused;
        backend.Init(unused);
    }
    void UseScreen(int w, int h) {
        backend.Resize(w, h);
        Screen::Set(w, h);
    }
    RectTransform& Rect(const std::string& path) { return *scene->Find(path)->GetComponent<RectTransform>(); }
};

// ---------------------------------------------------------------------------------------
// The scale rule and anchored rectangles

struct ScreenCase {
    Vec2 screen;
    float pixelsPerUnit;
    Vec2 canvasSize;
};

const ScreenCase kScreens[] = {
    {{360, 640}, 0.8f, {450, 800}},
    {{450, 800}, 1.0f, {450, 800}},
    {{1440, 2560}, 3.2f, {450, 800}},
    {{800, 600}, 0.75f, {800 / 0.75f, 800}},  // wide: the height decides
    {{1080, 2340}, 2.4f, {450, 975}},          // taller than 16:9: the width decides
};

TEST(CanvasScale, OneRuleFitsTheReferenceLayoutOnEveryScreen) {
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        EXPECT_NEAR(Canvas::ScaleFor(c.screen), c.pixelsPerUnit, 1e-5f);
        ExpectNear(Canvas::SizeFor(c.screen), c.canvasSize, 1e-2f);
        ExpectNear(Canvas::CanvasToScreen(Canvas::ScreenToCanvas({123, 45}, c.screen), c.screen), {123, 45});
    }
}

// The safe area: the insets the platform reports come off the screen before the rule; a
// report that leaves less than half the screen on an axis is left out on that axis.
TEST(CanvasScale, TheRuleFitsTheSafeRectangleOfTheScreen) {
    struct Case {
        const char* name;
        Vec2 screen;
        SafeInsets insets;
        RectF safe;
    };
    const Case cases[] = {
        {"no insets", {450, 800}, {}, {0, 0, 450, 800}},
        {"notch and home bar", {412, 915}, {59, 0, 34, 0}, {0, 34, 412, 822}},
        {"every side", {412, 915}, {20, 10, 30, 16}, {16, 30, 386, 865}},
        {"negative insets count as none", {450, 800}, {-5, -1, 0, 0}, {0, 0, 450, 800}},
        {"more than half the height: left out, the sides stay", {450, 800}, {300, 10, 200, 10}, {10, 0, 430, 800}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAllServices();
        Screen::SetInsets(c.insets);
        ExpectRect(Screen::SafeRect(c.screen), c.safe);
        const float s = std::min(c.safe.w / 450.0f, c.safe.h / 800.0f);
        EXPECT_NEAR(Canvas::ScaleFor(c.screen), s, 1e-5f);
        ExpectNear(Canvas::SizeFor(c.screen), {c.safe.w / s, c.safe.h / s}, 1e-2f);
        // The canvas's corner is the safe rectangle's; the whole screen reaches beyond it.
        ExpectNear(Canvas::CanvasToScreen(Vec2{0, 0}, c.screen), {c.safe.x, c.safe.y});
        ExpectNear(Canvas::CanvasToScreen(Canvas::ScreenToCanvas({123, 45}, c.screen), c.screen), {123, 45});
        ExpectRect(Canvas::CanvasToScreen(Canvas::ScreenPlacement(c.screen).CanvasRect(), c.screen), {0, 0, c.screen.x, c.screen.y});
    }
    ResetAllServices();
}

TEST_F(UiFixture, WithInsetsEdgesFollowTheSafeRectangleAndABackdropFillsTheScreen) {
    Build([](Scene& s, GameObject& c) {
        UiObject(s, "TopRight", &c, RectTransformDef::At({1, 1}, {-60, -90}, {80, 40}));
        GameObject& window = UiObject(s, "Window", &c, RectTransformDef::Stretch());
        UiObject(s, "Backdrop", &window, RectTransformDef::WholeScreen()).AddComponent<UiImage>().raycastTarget = true;
    });
    Screen::SetInsets({59, 0, 34, 0});
    UseScreen(412, 915);
    const float s = 822.0f / 800.0f > 412.0f / 450.0f ? 412.0f / 450.0f : 822.0f / 800.0f;
    ExpectNear(Rect("TopRight").screenPosition(), {412 - 60 * s, 915 - 59 - 90 * s});
    ExpectRect(Rect("Window").ScreenRect(), {0, 34, 412, 822}, 1e-2f);
    ExpectRect(Rect("Window/Backdrop").ScreenRect(), {0, 0, 412, 915}, 1e-2f);
    // A press under the notch reaches the backdrop.
    EXPECT_EQ(canvas->GetComponent<Canvas>()->Raycast({200, 900}), scene->Find("Window/Backdrop")->GetComponent<UiImage>());
}

TEST_F(UiFixture, AnchoredElementsLandWhereExpectedOnEveryScreen) {
    Build([](Scene& s, GameObject& c) {
        UiObject(s, "TopRight", &c, RectTransformDef::At({1, 1}, {-60, -90}, {80, 40}));
        UiObject(s, "BottomCentre", &c, RectTransformDef::At({0.5f, 0}, {0, 135}, {200, 50}));
        RectTransformDef inset = RectTransformDef::Stretch();
        inset.sizeDelta = {-40, -40};  // 20 units in from every edge
        GameObject& panel = UiObject(s, "Panel", &c, inset);
        UiObject(s, "Corner", &panel, RectTransformDef::At({0, 1}, {10, -10}, {30, 30}));
    });
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UseScreen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        const float s = c.pixelsPerUnit;
        const Vec2 px = c.screen;
        ExpectNear(Rect("TopRight").screenPosition(), {px.x - 60 * s, px.y - 90 * s});
        ExpectRect(Rect("TopRight").ScreenRect(), {px.x - 140 * s, px.y - 130 * s, 80 * s, 40 * s});
        ExpectRect(Rect("BottomCentre").ScreenRect(), {px.x / 2 - 100 * s, 135 * s, 200 * s, 50 * s});
        ExpectNear(Rect("Panel").size(), {c.canvasSize.x - 40, c.canvasSize.y - 40}, 1e-2f);
        ExpectNear(Rect("Panel/Corner").screenPosition(), {30 * s, px.y - 30 * s});
        ExpectNear(Rect("Canvas").size(), c.canvasSize, 1e-2f);
    }
}

TEST_F(UiFixture, WritingTheScreenPositionMovesThePivotThere) {
    Build([](Scene& s, GameObject& c) {
        UiObject(s, "TopRight", &c, RectTransformDef::At({1, 1}, {-60, -90}, {80, 80}));
        GameObject& scaled = UiObject(s, "Scaled", &c, RectTransformDef::At({0.25f, 0.5f}, {10, 20}, {100, 100}));
        scaled.transform().localScale({2, 2, 1});
        UiObject(s, "Child", &scaled, RectTransformDef::At({0, 0}, {5, 5}, {10, 10}));
    });
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UseScreen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        RectTransform& rt = Rect("TopRight");
        rt.anchoredPosition({-60, -90});
        // As the game's layout rule does it: move an element left by 100 pixels.
        Vec2 p = rt.screenPosition();
        p.x -= 100;
        rt.screenPosition(p);
        ExpectNear(rt.anchoredPosition(), {-60 - 100 / c.pixelsPerUnit, -90});
        ExpectNear(rt.screenPosition(), p);
        // Under a parent scaled by 2 a pixel is half as many local units.
        RectTransform& child = Rect("Scaled/Child");
        child.anchoredPosition({5, 5});
        const Vec2 before = child.screenPosition();
        child.screenPosition(before + Vec2{0, 64});
        ExpectNear(child.anchoredPosition(), {5, 5 + 32 / c.pixelsPerUnit});
        ExpectNear(child.screenPosition(), before + Vec2{0, 64});
    }
}

TEST_F(UiFixture, ScreenPointsBecomeLocalPointsAroundThePivot) {
    Build([](Scene& s, GameObject& c) {
        UiObject(s, "Centred", &c, RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {200, 100}));
        UiObject(s, "FromCorner", &c, RectTransformDef::At({0, 0}, {50, 50}, {100, 100}));
    });
    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        UseScreen(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
        const float s = c.pixelsPerUnit;
        const Vec2 centre = c.screen * 0.5f;
        ExpectNear(Rect("Centred").ScreenPointToLocalPoint(centre), {0, 0});
        ExpectNear(Rect("Centred").ScreenPointToLocalPoint(centre + Vec2{100 * s, 50 * s}), {100, 50});
        ExpectNear(Rect("FromCorner").ScreenPointToLocalPoint({50 * s, 50 * s}), {0, 0});
        ExpectNear(Rect("FromCorner").ScreenPointToLocalPoint({0, 0}), {-50, -50});
        // The canvas's own rectangle: its centre is the origin, as a tap ripple expects.
        ExpectNear(Rect("Canvas").ScreenPointToLocalPoint({0, 0}), c.canvasSize * -0.5f, 1e-2f);
    }
}

TEST_F(UiFixture, SizeFollowsStretchedAnchorsAndSetSizeKeepsThem) {
    Build([](Scene& s, GameObject& c) {
        GameObject& window = UiObject(s, "Window", &c, RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {300, 200}));
        RectTransformDef stretch = RectTransformDef::Stretch();
        stretch.sizeDelta = {-20, -20};
        UiObject(s, "Fill", &window, stretch);
    });
    RectTransform& fill = Rect("Window/Fill");
    ExpectNear(fill.size(), {280, 180});
    ExpectRect(fill.rect(), {-140, -90, 280, 180});
    fill.SetSize({100, 50});
    ExpectNear(fill.sizeDelta(), {-200, -150});
    Rect("Window").SetSize({400, 300});  // the stretched child grows with its parent
    ExpectNear(fill.size(), {200, 150});
}

// ---------------------------------------------------------------------------------------
// Drawing

struct UiDrawFixture : UiFixture {
    std::unique_ptr<SdlRenderDevice> device;
    Image picture;

    void Draw() {
        std::string error;
        device = SdlRenderDevice::CreateOffscreen(Screen::Width(), Screen::Height(), error);
        ASSERT_TRUE(device) << error;
        SceneDrawer::DrawFrame(scene, *device);
        ASSERT_TRUE(device->ReadPixels(picture));
    }
    // 0xRRGGBB of the pixel at (x, y) in screen pixels (y up).
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = picture.Pixel(x, picture.height - 1 - y);
        return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
};

UiImage& Panel(Scene& s, const std::string& name, GameObject* parent, const RectTransformDef& def, Color color) {
    auto& image = UiObject(s, name, parent, def).AddComponent<UiImage>();
    image.color = color;
    return image;
}

TEST_F(UiDrawFixture, ChildrenDrawOverParentsAndLaterSiblingsOverEarlierOnes) {
    Build([](Scene& s, GameObject& c) {
        GameObject& red = Panel(s, "Red", &c, RectTransformDef::At({0, 0}, {0, 0}, {200, 200}), Color(1, 0, 0)).gameObject();
        Panel(s, "Green", &red, RectTransformDef::At({0, 0}, {50, 50}, {100, 100}), Color(0, 1, 0));
        Panel(s, "Blue", &c, RectTransformDef::At({0, 0}, {100, 100}, {100, 100}), Color(0, 0, 1));
        Panel(s, "Hidden", &c, RectTransformDef::At({0, 0}, {0, 0}, {40, 40}), Color(1, 1, 1)).gameObject().SetActive(false);
        Panel(s, "HalfWhite", &c, RectTransformDef::At({0, 0}, {300, 300}, {50, 50}), Color(1, 1, 1, 0.5f));
    });
    UseScreen(900, 1600);  // 2 pixels per unit
    Draw();
    EXPECT_EQ(At(20, 20), 0xff0000u);    // red, where nothing covers it (not the hidden white)
    EXPECT_EQ(At(120, 120), 0x00ff00u);  // green child over its red parent
    EXPECT_EQ(At(250, 250), 0x0000ffu);  // blue, a later sibling of red, over green
    EXPECT_EQ(At(420, 100), 0x000000u);  // outside every panel
    const std::uint32_t half = At(650, 650);
    EXPECT_NEAR(static_cast<int>(half >> 16), 128, 2);  // white at half opacity over black
}

TEST_F(UiDrawFixture, ADestroyedCanvasNoLongerDraws) {
    Build([](Scene& s, GameObject& c) {
        Panel(s, "Full", &c, RectTransformDef::Stretch(), Color(1, 1, 1)).raycastTarget = true;  // takes the pointer
    });
    Draw();
    EXPECT_EQ(At(10, 10), 0xffffffu);
    Input::QueueDown({10, 10});
    loop.RunFrame();
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    scene->Destroy(*canvas);
    loop.RunFrame();
    Draw();
    EXPECT_EQ(At(10, 10), 0x000000u);
    EXPECT_FALSE(Input::IsPointerOverUi(0));
}

// ---------------------------------------------------------------------------------------
// Pointer: over-UI test and clicks

struct UiPointerFixture : UiDrawFixture {
    int clicks = 0;
    std::int64_t clickFrame = -1;
    int closeClicks = 0;

    // A help button top-right with a label that takes the pointer; an inactive window in the
    // middle, which blocks the pointer, with a close button; a panel that the pointer passes
    // through.
    void SetUp() override {
        UiDrawFixture::SetUp();
        Build([this](Scene& s, GameObject& c) {
            UiImage& image = Panel(s, "HelpButton", &c, RectTransformDef::At({1, 1}, {-60, -90}, {80, 80}), Color(1, 1, 1));
            Button& button = image.gameObject().AddComponent<Button>();
            button.onClick.AddListener([this] {
                ++clicks;
                clickFrame = Time::FrameCount();
            });
            Panel(s, "Label", &image.gameObject(), RectTransformDef::Stretch(), Color(1, 1, 1, 0)).raycastTarget = true;
            UiImage& pane = Panel(s, "Window", &c, RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {300, 300}), Color(0, 0, 1));
            pane.raycastTarget = true;
            GameObject& window = pane.gameObject();
            UiImage& close = Panel(s, "CloseButton", &window, RectTransformDef::At({1, 1}, {0, 0}, {60, 60}), Color(1, 0, 0));
            close.gameObject().AddComponent<Button>().onClick.AddListener([this, &window] {
                ++closeClicks;
                window.SetActive(false);
            });
            window.SetActive(false);
            Panel(s, "Decoration", &c, RectTransformDef::At({0, 0}, {0, 0}, {100, 100}), Color(0, 1, 0)).raycastTarget = false;
        });
        loop.RunFrame();
    }
    Vec2 Centre(const std::string& path) {
        const RectF r = Rect(path).ScreenRect();
        return {r.x + r.w / 2, r.y + r.h / 2};
    }
    bool OverUiAfterDown(Vec2 at) {
        Input::QueueDown(at);
        loop.RunFrame();
        const bool over = Input::IsPointerOverUi(Input::FirstTouchFingerId());
        Input::QueueUp(at);
        loop.RunFrame();
        return over;
    }
    GameObject& Window() { return *scene->Find("Window"); }
};

TEST_F(UiPointerFixture, PointerIsOverUiOnlyOverActiveRaycastTargets) {
    const Vec2 button = Centre("HelpButton");
    EXPECT_TRUE(OverUiAfterDown(button));
    EXPECT_FALSE(OverUiAfterDown(button - Vec2{100, 0}));  // beside it
    EXPECT_FALSE(OverUiAfterDown(Centre("Window")));       // the window is closed
    EXPECT_FALSE(OverUiAfterDown({10, 10}));               // a graphic that ignores the pointer
    Window().SetActive(true);
    EXPECT_TRUE(OverUiAfterDown(Centre("Window")));
    // The frame of the release still counts; with no touch at all, nothing is over the UI.
    Input::QueueDown(button);
    loop.RunFrame();
    Input::QueueUp(button);
    loop.RunFrame();
    EXPECT_TRUE(Input::IsPointerOverUi(0));
    loop.RunFrame();
    EXPECT_EQ(Input::FirstTouchFingerId(), -1);
    EXPECT_FALSE(Input::IsPointerOverUi(-1));
    EXPECT_FALSE(Input::IsPointerOverUi(0));
}

TEST_F(UiDrawFixture, OnlyButtonsAndWhatOptsInTakeThePointer) {
    // Left to right: a plain picture, a button's plate, a picture that opts in, and a button
    // whose explicit target is its child.
    Build([](Scene& s, GameObject& c) {
        Panel(s, "Picture", &c, RectTransformDef::At({0, 0}, {0, 0}, {100, 100}), Color(1, 1, 1));
        Panel(s, "Plate", &c, RectTransformDef::At({0, 0}, {100, 0}, {100, 100}), Color(1, 1, 1)).gameObject().AddComponent<Button>();
        Panel(s, "Pane", &c, RectTransformDef::At({0, 0}, {200, 0}, {100, 100}), Color(1, 1, 1)).raycastTarget = true;
        GameObject& holder = UiObject(s, "Holder", &c, RectTransformDef::At({0, 0}, {300, 0}, {100, 100}));
        Button& button = holder.AddComponent<Button>();
        button.targetGraphic(&Panel(s, "Face", &holder, RectTransformDef::Stretch(), Color(1, 1, 1)));
    });
    loop.RunFrame();
    const struct {
        const char* path;
        bool over;
    } cases[] = {{"Picture", false}, {"Plate", true}, {"Pane", true}, {"Holder/Face", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const RectF rect = scene->Find(c.path)->GetComponent<RectTransform>()->ScreenRect();
        const Vec2 at{rect.x + rect.w / 2, rect.y + rect.h / 2};
        Input::QueueDown(at);
        loop.RunFrame();
        EXPECT_EQ(Input::IsPointerOverUi(0), c.over);
        Input::QueueUp(at);
        loop.RunFrame();
        loop.RunFrame();
    }
}

TEST_F(UiPointerFixture, AClickNeedsDownAndUpOverTheSameButton) {
    struct Gesture {
        const char* name;
        std::vector<Vec2> path;  // down at the first point, moves, up at the last
        int clicks;
    };
    const Vec2 on = Centre("HelpButton");
    const Vec2 off = on - Vec2{150, 0};
    const Vec2 label = on + Vec2{30, 30};  // on the button's child graphic
    const Gesture gestures[] = {
        {"down and up on it", {on, on}, 1},
        {"down on its label, up on it", {label, on}, 1},
        {"down on it, up beside it", {on, off}, 0},
        {"down beside it, up on it", {off, on}, 0},
        {"off and back while held", {on, off, on}, 1},
    };
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        clicks = 0;
        Input::QueueDown(g.path.front());
        loop.RunFrame();
        for (std::size_t i = 1; i + 1 < g.path.size(); ++i) {
            Input::QueueMove(g.path[i]);
            loop.RunFrame();
        }
        Input::QueueUp(g.path.back());
        loop.RunFrame();
        const std::int64_t releaseFrame = Time::FrameCount();
        loop.RunFrame();
        EXPECT_EQ(clicks, g.clicks);
        if (g.clicks) {
            EXPECT_EQ(clickFrame, releaseFrame);
        }
    }
}

TEST_F(UiPointerFixture, TheTopmostGraphicTakesThePointer) {
    Window().SetActive(true);
    // Put the help button under the open window: only the window's close button may click.
    Rect("HelpButton").screenPosition(Centre("Window"));
    const Vec2 overlap = Centre("HelpButton");
    Input::QueueDown(overlap);
    loop.RunFrame();
    Input::QueueUp(overlap);
    loop.RunFrame();
    EXPECT_EQ(clicks, 0);
    const Vec2 close = Centre("Window/CloseButton");
    Input::QueueDown(close);
    loop.RunFrame();
    Input::QueueUp(close);
    loop.RunFrame();
    EXPECT_EQ(closeClicks, 1);
    EXPECT_FALSE(Window().activeSelf());  // its listener closed it
}

TEST_F(UiPointerFixture, ADisabledButtonBlocksButNeverClicks) {
    Button& button = *scene->Find("HelpButton")->GetComponent<Button>();
    button.interactable(false);
    EXPECT_TRUE(OverUiAfterDown(Centre("HelpButton")));
    EXPECT_EQ(clicks, 0);
    Draw();
    const Vec2 c = Centre("HelpButton");
    const std::uint32_t look = At(static_cast<int>(c.x), static_cast<int>(c.y));
    EXPECT_NEAR(static_cast<int>(look & 0xff), 100, 2);  // 0.78 grey at half opacity over black
}

TEST_F(UiPointerFixture, ThePressedLookShowsWhileHeldOverTheButton) {
    Button& button = *scene->Find("HelpButton")->GetComponent<Button>();
    const Vec2 c = Centre("HelpButton");
    const int x = static_cast<int>(c.x);
    const int y = static_cast<int>(c.y);
    Draw();
    EXPECT_EQ(At(x, y), 0xffffffu);
    Input::QueueDown(c);
    loop.RunFrame();
    EXPECT_TRUE(button.isPressed());
    Draw();
    EXPECT_EQ(At(x, y), 0xc7c7c7u);  // darkened while held
    Input::QueueMove(c - Vec2{150, 0});
    loop.RunFrame();
    EXPECT_FALSE(button.isPressed());
    Draw();
    EXPECT_EQ(At(x, y), 0xffffffu);
    Input::QueueMove(c);
    loop.RunFrame();
    EXPECT_TRUE(button.isPressed());
    Input::QueueUp(c);
    loop.RunFrame();
    EXPECT_FALSE(button.isPressed());
    Draw();
    EXPECT_EQ(At(x, y), 0xffffffu);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerFixture, AButtonDestroyedOrHiddenWhilePressedDoesNotClick) {
    const Vec2 c = Centre("HelpButton");
    Input::QueueDown(c);
    loop.RunFrame();
    scene->Find("HelpButton")->SetActive(false);
    Input::QueueUp(c);
    loop.RunFrame();
    EXPECT_EQ(clicks, 0);
    scene->Find("HelpButton")->SetActive(true);

    Input::QueueDown(c);
    loop.RunFrame();
    ASSERT_NE(scene->FindSystem<UiInput>()->pressedButton(), nullptr);
    scene->Destroy(*scene->Find("HelpButton"));
    loop.RunFrame();
    EXPECT_EQ(scene->FindSystem<UiInput>()->pressedButton(), nullptr);
    Input::QueueUp(c);
    loop.RunFrame();
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiPointerFixture, ListenersRunInOrderAndMayChangeTheList) {
    Button& button = *scene->Find("HelpButton")->GetComponent<Button>();
    std::vector<int> calls;
    button.onClick.RemoveAllListeners();
    button.onClick.AddListener([&] {
        calls.push_back(1);
        button.onClick.AddListener([&] { calls.push_back(3); });  // from the next click on
    });
    const int second = button.onClick.AddListener([&] { calls.push_back(2); });
    const Vec2 c = Centre("HelpButton");
    EXPECT_TRUE(OverUiAfterDown(c));
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    button.onClick.RemoveListener(second);
    calls.clear();
    EXPECT_TRUE(OverUiAfterDown(c));
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

// ---------------------------------------------------------------------------------------
// Masks: drawing and the pointer cut to the intersection of the masks above

// At 2 pixels per unit: an invisible button (0..300 units square) under an outer mask
// (0..200) holding an inner mask (100..300), which holds a red button (0..400) larger than
// both; a green panel drawn after them, unmasked; and a scaled mask holding a blue panel.
struct UiMaskFixture : UiDrawFixture {
    int innerClicks = 0;
    int underClicks = 0;

    void SetUp() override {
        UiDrawFixture::SetUp();
        Build([this](Scene& s, GameObject& c) {
            UiImage& under = Panel(s, "Under", &c, RectTransformDef::At({0, 0}, {0, 0}, {300, 300}), Color(0, 0, 0, 0));
            under.gameObject().AddComponent<Button>().onClick.AddListener([this] { ++underClicks; });
            GameObject& outer = UiObject(s, "Outer", &c, RectTransformDef::At({0, 0}, {0, 0}, {200, 200}));
            outer.AddComponent<RectMask>();
            GameObject& inner = UiObject(s, "Inner", &outer, RectTransformDef::At({0, 0}, {100, 100}, {200, 200}));
            inner.AddComponent<RectMask>();
            UiImage& red = Panel(s, "Red", &inner, RectTransformDef::At({0, 0}, {-100, -100}, {400, 400}), Color(1, 0, 0));
            red.gameObject().AddComponent<Button>().onClick.AddListener([this] { ++innerClicks; });
            Panel(s, "Green", &c, RectTransformDef::At({0, 0}, {300, 0}, {100, 100}), Color(0, 1, 0));
            // Scaled to half about its centre: the mask covers 250..300 units, its panel 200..350.
            GameObject& scaled = UiObject(s, "Scaled", &c, RectTransformDef::At({0, 0}, {275, 525}, {100, 100}));
            scaled.GetComponent<RectTransform>()->pivot({0.5f, 0.5f});
            scaled.transform().localScale({0.5f, 0.5f, 1});
            scaled.AddComponent<RectMask>();
            Panel(s, "Blue", &scaled, RectTransformDef::At({0.5f, 0.5f}, {0, 0}, {300, 300}), Color(0, 0, 1));
        });
        UseScreen(900, 1600);  // 2 pixels per unit
        loop.RunFrame();
    }
    // Down and up at a canvas point; whether the pointer was over the UI while down.
    bool TapAt(Vec2 canvasPoint) {
        const Vec2 px = canvasPoint * 2.0f;
        Input::QueueDown(px);
        loop.RunFrame();
        const bool over = Input::IsPointerOverUi(Input::FirstTouchFingerId());
        Input::QueueUp(px);
        loop.RunFrame();
        loop.RunFrame();
        return over;
    }
};

TEST_F(UiMaskFixture, GraphicsAreCutToTheIntersectionOfTheirMasksThroughTheScaleRule) {
    Draw();
    struct Probe {
        const char* where;
        Vec2 canvasPoint;
        std::uint32_t colour;
    };
    const Probe probes[] = {
        {"inside both masks", {150, 150}, 0xff0000u},
        {"just inside both, at their shared corner", {100.5f, 199.5f}, 0xff0000u},
        {"inside the outer mask only", {50, 50}, 0x000000u},
        {"inside the inner mask only", {250, 150}, 0x000000u},
        {"the red panel outside both masks", {20, 350}, 0x000000u},
        {"just outside the outer mask's right edge", {200.5f, 150}, 0x000000u},
        {"an unmasked panel drawn after the masked ones", {350, 50}, 0x00ff00u},
        {"inside a scaled mask", {275, 525}, 0x0000ffu},
        {"its panel outside the scaled mask", {240, 525}, 0x000000u},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.where);
        EXPECT_EQ(At(static_cast<int>(p.canvasPoint.x * 2), static_cast<int>(p.canvasPoint.y * 2)), p.colour);
    }
    // A mask that is switched off cuts nothing.
    scene->Find("Outer")->GetComponent<RectMask>()->enabled = false;
    Draw();
    EXPECT_EQ(At(500, 300), 0xff0000u);  // (250, 150): inside the inner mask only
    EXPECT_EQ(At(100, 100), 0x000000u);  // (50, 50): still outside the inner mask
}

TEST_F(UiMaskFixture, APressOutsideTheMasksDoesNotReachTheButtonInside) {
    struct Press {
        const char* where;
        Vec2 canvasPoint;
        bool overUi;
        int innerClicks;
        int underClicks;
    };
    const Press presses[] = {
        {"inside both masks: the masked button", {150, 150}, true, 1, 0},
        {"its rectangle inside the outer mask only: the button below it", {50, 50}, true, 0, 1},
        {"its rectangle inside the inner mask only: the button below it", {250, 150}, true, 0, 1},
        {"its rectangle outside everything else: nothing", {350, 350}, false, 0, 0},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.where);
        innerClicks = underClicks = 0;
        EXPECT_EQ(TapAt(p.canvasPoint), p.overUi);
        EXPECT_EQ(innerClicks, p.innerClicks);
        EXPECT_EQ(underClicks, p.underClicks);
    }
    // Held from inside the mask to outside it, the press no longer counts as over the button.
    Button& red = *scene->Find("Outer/Inner/Red")->GetComponent<Button>();
    Input::QueueDown(Vec2{150, 150} * 2.0f);
    loop.RunFrame();
    EXPECT_TRUE(red.isPressed());
    Input::QueueMove(Vec2{50, 50} * 2.0f);
    loop.RunFrame();
    EXPECT_FALSE(red.isPressed());
    innerClicks = 0;
    Input::QueueUp(Vec2{50, 50} * 2.0f);
    loop.RunFrame();
    EXPECT_EQ(innerClicks, 0);
}

// What a canvas asks of the device: the clip is set for masked graphics only and is open again
// for what follows.
class ClipRecorder : public RenderDevice {
public:
    std::vector<std::string> calls;
    int Width() const override { return 900; }
    int Height() const override { return 1600; }
    void BeginFrame(Color) override {}
    void SetClip(const RectI* r) override {
        calls.push_back(r ? "clip " + std::to_string(r->x) + " " + std::to_string(r->y) + " " + std::to_string(r->w) + " " +
                                std::to_string(r->h)
                          : "open");
    }
    void Fill(const RectF&, Color) override { calls.push_back("fill"); }
    void Draw(const TextureQuad&) override { calls.push_back("draw"); }
    bool ReadPixels(Image&) override { return false; }
    void EndFrame() override {}
};

TEST_F(UiMaskFixture, TheDeviceClipIsSetForMaskedGraphicsAndOpenedAfterThem) {
    ClipRecorder device;
    scene->Find("Under")->GetComponent<UiImage>()->color = Color(1, 1, 1);
    scene->Find("Canvas")->GetComponent<Canvas>()->DrawOverlay(device);
    const std::vector<std::string> expected = {
        "fill",                     // Under, unmasked
        "clip 200 200 200 200",     // Red: (100..200 units) x 2 px
        "fill", "open", "fill",     // Green
        "clip 500 1000 100 100",    // Blue in the half-scaled mask: 250..300 units
        "fill", "open",
    };
    EXPECT_EQ(device.calls, expected);
}

// ---------------------------------------------------------------------------------------
// 9-slice frames and a button's pressed sprite

// A 5 x 5 frame: red corners of 2 x 2 texels, green edges, a blue centre; and two plain
// plates for a button's looks.
const char* const kFrameSheet =
    "ppu 8\npalette\nr ff0000\ng 00ff00\nb 0000ff\nw ffffff\ny ffff00\n"
    "frame box\nrrgrr\nrrgrr\nggbgg\nrrgrr\nrrgrr\n\n"
    "frame up\nw\n\nframe down\ny\n";

SpriteHandle FrameOf(const std::string& name) {
    static const std::optional<SpriteSheet> sheet = [] {
        std::string error;
        return SpriteSheet::Parse(kFrameSheet, "frames", error);
    }();
    return sheet ? sheet->Frame(name) : nullptr;
}

TEST_F(UiDrawFixture, ASlicedFrameKeepsItsBorderTexelsOneWholePixelSizeAtEveryScale) {
    Build([](Scene& s, GameObject& c) {
        UiObject(s, "Wide", &c, RectTransformDef::At({0, 0}, {0, 0}, {100, 60})).AddComponent<UiImage>(FrameOf("box"), UiSlice::Uniform(2, 3.0f));
        UiObject(s, "Small", &c, RectTransformDef::At({0, 0}, {200, 0}, {8, 8})).AddComponent<UiImage>(FrameOf("box"), UiSlice::Uniform(2, 3.0f));
    });
    struct Case {
        int w, h;
        int texelPx;  // 3 units x pixels per unit, rounded
    };
    for (const Case c : {Case{900, 1600, 6}, Case{675, 1200, 5}, Case{450, 800, 3}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        UseScreen(c.w, c.h);
        Draw();
        const int border = 2 * c.texelPx;
        const RectF wide = Rect("Wide").ScreenRect();
        const int right = static_cast<int>(wide.w);
        const int top = static_cast<int>(wide.h);
        EXPECT_EQ(At(border - 1, border - 1), 0xff0000u);        // the bottom-left corner, to its last pixel
        EXPECT_EQ(At(border, border), 0x0000ffu);                // the centre starts right after it
        EXPECT_EQ(At(right - border, top - border), 0xff0000u);  // the top-right corner
        EXPECT_EQ(At(right - border - 1, top - border - 1), 0x0000ffu);
        EXPECT_EQ(At(right / 2, 1), 0x00ff00u);                  // the bottom edge, stretched along it
        EXPECT_EQ(At(1, top / 2), 0x00ff00u);                    // the left edge
        EXPECT_EQ(At(right / 2, top / 2), 0x0000ffu);            // the centre, filling the rest
        // Smaller than its two borders: they shrink in proportion and meet in the middle.
        const RectF small = Rect("Small").ScreenRect();
        const int x0 = static_cast<int>(small.x);
        const int half = static_cast<int>(small.w) / 2;
        EXPECT_EQ(At(x0 + half - 1, half - 1), 0xff0000u);
        EXPECT_EQ(At(x0 + half, half), 0xff0000u);
        EXPECT_EQ(At(x0 + static_cast<int>(small.w), half), 0x000000u);
    }
}

TEST_F(UiDrawFixture, AButtonShowsItsPressedSpriteWhileHeldOverIt) {
    Button* button = nullptr;
    Build([&button](Scene& s, GameObject& c) {
        GameObject& o = UiObject(s, "Plate", &c, RectTransformDef::At({0, 0}, {100, 100}, {100, 100}));
        o.AddComponent<UiImage>(FrameOf("up"));
        button = &o.AddComponent<Button>();
        button->sprites = {FrameOf("up"), FrameOf("down")};
        button->colors.pressed = Color(1, 1, 1, 1);
    });
    loop.RunFrame();
    const Vec2 on{150, 150};
    Draw();
    EXPECT_EQ(At(150, 150), 0xffffffu);
    Input::QueueDown(on);
    loop.RunFrame();
    Draw();
    EXPECT_EQ(At(150, 150), 0xffff00u);  // the pressed face
    Input::QueueMove({20, 20});
    loop.RunFrame();
    Draw();
    EXPECT_EQ(At(150, 150), 0xffffffu);  // off the button while held
    Input::QueueMove(on);
    loop.RunFrame();
    Input::QueueUp(on);
    loop.RunFrame();
    Draw();
    EXPECT_EQ(At(150, 150), 0xffffffu);
    button->interactable(false);
    Input::QueueDown(on);
    loop.RunFrame();
    Draw();
    EXPECT_NE(At(150, 150), 0xffff00u);  // a disabled button never shows it
    Input::QueueUp(on);
    loop.RunFrame();
}

}  // namespace
