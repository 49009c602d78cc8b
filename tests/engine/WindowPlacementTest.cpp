// Where the desktop window opens: the saved size, place and fullscreen state read with bounds,
// then fitted to the displays there are now.

#include "engine/platform/WindowPlacement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/SettingsStore.h"
#include "tests/support/TestGame.h"

namespace {

// An empty x and y mean that no place is given and the window is to be centred.
struct Expected {
    int w, h;
    std::optional<int> x, y;
    bool fullscreen;
};

// The name is printed with each failure, since many cases pass through these same lines. Optionals
// are compared whole, so a missing coordinate never equals a saved 0.
void ExpectPlacement(const WindowPlacement& p, const Expected& e, const std::string& name) {
    EXPECT_EQ(p.width, e.w) << name;
    EXPECT_EQ(p.height, e.h) << name;
    EXPECT_EQ(p.x, e.x) << name;
    EXPECT_EQ(p.y, e.y) << name;
    EXPECT_EQ(p.fullscreen, e.fullscreen) << name;
}

// A fresh store before and after each test.
struct WindowPlacementStore : ::testing::Test {
    // The settings store is one shared instance, so values left by one test would be read by the
    // next.
    void SetUp() override { ResetAllServices(); }
    void TearDown() override { ResetAllServices(); }
};

}  // namespace

TEST_F(WindowPlacementStore, ASavedPlacementIsReadWithBounds) {
    struct Case {
        const char* json;
        Expected want;
    };
    // 450 x 800 in a result is the default handed to Load(), and size, place and fullscreen are
    // judged separately: a lone window_x loses the place only. Negative coordinates are valid, as
    // a display may lie left of or above the origin.
    const Case cases[] = {
        {R"({})", {450, 800, std::nullopt, std::nullopt, false}},
        {R"({"window_w": 600, "window_h": 900, "window_x": 10, "window_y": -20, "fullscreen": 1})", {600, 900, 10, -20, true}},
        // A size is both sides or none: one side out of bounds keeps the default of both.
        {R"({"window_w": 600, "window_h": 20})", {450, 800, std::nullopt, std::nullopt, false}},
        {R"({"window_w": 99999, "window_h": 900})", {450, 800, std::nullopt, std::nullopt, false}},
        {R"({"window_w": "600", "window_h": 900.5})", {450, 800, std::nullopt, std::nullopt, false}},
        // A place is both coordinates, integers, within reach of any desktop.
        {R"({"window_x": 10})", {450, 800, std::nullopt, std::nullopt, false}},
        {R"({"window_x": 10, "window_y": "top"})", {450, 800, std::nullopt, std::nullopt, false}},
        {R"({"window_x": 2147483647, "window_y": 0})", {450, 800, std::nullopt, std::nullopt, false}},
        {R"({"window_x": -2000, "window_y": 3000})", {450, 800, -2000, 3000, false}},
        // Fullscreen is 1 or windowed.
        {R"({"fullscreen": 2})", {450, 800, std::nullopt, std::nullopt, false}},
        {R"({"fullscreen": true})", {450, 800, std::nullopt, std::nullopt, false}},
    };
    for (const Case& c : cases) {
        SettingsStore& store = SettingsStore::Instance();
        // Each text must replace what the store held before: the third case expects no place,
        // though the second has just loaded 10, -20.
        ASSERT_TRUE(store.LoadFromText(c.json)) << c.json;
        ExpectPlacement(WindowPlacement::Load(store, 450, 800), c.want, c.json);
    }
}

TEST_F(WindowPlacementStore, ASavedPlacementSurvivesTheStore) {
    SettingsStore& store = SettingsStore::Instance();
    // Starts from a store without keys, so that what Load() finds can only come from Save(). Each
    // value differs from the defaults, and a field lost on the way would show.
    ASSERT_TRUE(store.LoadFromText("{}"));
    WindowPlacement p;
    p.width = 700;
    p.height = 1000;
    p.x = -1500;
    p.y = 40;
    p.fullscreen = true;
    p.Save(store);
    ExpectPlacement(WindowPlacement::Load(store, 450, 800), {700, 1000, -1500, 40, true}, "saved and read");
}

TEST(WindowPlacement, TheWindowIsFittedToTheDisplaysThereAreNow) {
    // Two displays side by side: 1920x1040 usable at the origin, 1280x984 usable to its left.
    const std::vector<PlacementRect> two = {{0, 0, 1920, 1040}, {-1280, 40, 1280, 984}};
    struct Case {
        const char* name;
        WindowPlacement in;
        std::vector<PlacementRect> displays;
        Expected want;
    };
    // Leaves fullscreen at its default, which is why each case below expects false.
    const auto at = [](int w, int h, std::optional<int> x, std::optional<int> y) {
        WindowPlacement p;
        p.width = w;
        p.height = h;
        p.x = x;
        p.y = y;
        return p;
    };
    // A window that still touches a display is pushed inside it: 1700 + 450 passes the right edge
    // at 1920, so x becomes 1920 - 450 = 1470, and 900 + 800 passes 1040, so y becomes 240. One
    // too tall for the second display shrinks to 984 and starts at that display's top, 40. The
    // least side of 160 wins over fitting, so on a 100 x 100 display the window hangs over the
    // edge. With no display left under it the place is dropped, but the size is kept.
    const Case cases[] = {
        {"inside the first display it stays", at(450, 800, 100, 100), two, {450, 800, 100, 100, false}},
        {"inside the second display it stays", at(450, 800, -1000, 100), two, {450, 800, -1000, 100, false}},
        {"a display that was unplugged: centred", at(450, 800, -1000, 100), {two[0]}, {450, 800, std::nullopt, std::nullopt, false}},
        {"far beyond every display: centred", at(450, 800, 5000, 5000), two, {450, 800, std::nullopt, std::nullopt, false}},
        {"half over the right edge: moved inside", at(450, 800, 1700, 100), two, {450, 800, 1470, 100, false}},
        {"below the bottom: moved up", at(450, 800, 100, 900), two, {450, 800, 100, 240, false}},
        {"its top above the display: moved down", at(450, 800, 100, -30), two, {450, 800, 100, 0, false}},
        {"taller than its display: shrunk to it", at(450, 1400, -1000, 100), two, {450, 984, -1000, 40, false}},
        {"centred and too tall: shrunk to the first", at(450, 1400, std::nullopt, std::nullopt), two, {450, 1040, std::nullopt, std::nullopt, false}},
        {"no display known: as saved", at(450, 800, 5000, 5000), {}, {450, 800, 5000, 5000, false}},
        {"a tiny display: no smaller than the least side", at(450, 800, 0, 0), {{0, 0, 100, 100}}, {160, 160, 0, 0, false}},
    };
    // FittedTo() gives back the fitted placement and leaves the saved one as it was, so the const
    // cases can be used directly.
    for (const Case& c : cases) ExpectPlacement(c.in.FittedTo(c.displays), c.want, c.name);
}
