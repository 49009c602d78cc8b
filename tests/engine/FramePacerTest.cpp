// The desktop window's frame pacing: nothing added where the display holds frames back,
// a sleep up to each frame's turn where it does not, and no burst after a late frame.

#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace {

// Frames that each take `work` seconds before their present, each followed by the sleep the
// pacer asks for; returns the frames started within `seconds`.
int FramesIn(FramePacer& pacer, double seconds, double work, double* maxSleep = nullptr) {
    double now = 0.0;
    int frames = 0;
    while (now < seconds) {
        ++frames;
        now += work;
        const double sleep = pacer.AfterPresent(now);
        EXPECT_GE(sleep, 0.0);
        if (maxSleep && sleep > *maxSleep) *maxSleep = sleep;
        now += sleep;
    }
    return frames;
}

}  // namespace

TEST(FramePacer, FramesComeAtTheDisplaysRateWhateverPresentingDoes) {
    struct Case {
        const char* name;
        double hz;
        bool vsync;
        double work;  // seconds a frame takes up to its present (a display with vsync: its period)
        int lo, hi;   // frames in 10 s
        bool limiting;
    };
    const Case cases[] = {
        {"vsync that holds frames back", 60, true, 1.0 / 60, 599, 601, false},
        {"vsync at 144 Hz", 144, true, 1.0 / 144, 1439, 1441, false},
        {"no vsync, a quick frame", 60, false, 0.0005, 599, 601, true},
        {"no vsync at 144 Hz", 144, false, 0.001, 1439, 1441, true},
        // A tenth of a second at 200 Hz before the check sees it, then 60 Hz.
        {"vsync claimed but not waiting (offscreen)", 60, true, 0.005, 605, 625, true},
        {"a display that gives no rate", 0, false, 0.001, 599, 601, true},
        {"frames slower than the display are not held back", 60, false, 0.05, 199, 201, true},
    };
    for (const Case& c : cases) {
        FramePacer pacer(c.hz, c.vsync);
        const int frames = FramesIn(pacer, 10.0, c.work);
        EXPECT_GE(frames, c.lo) << c.name;
        EXPECT_LE(frames, c.hi) << c.name;
        EXPECT_EQ(pacer.Limiting(), c.limiting) << c.name;
    }
}

TEST(FramePacer, ALateFrameIsNotMadeUpWithABurst) {
    FramePacer pacer(60, false);
    double now = 0.0;
    for (int i = 0; i < 10; ++i) now += pacer.AfterPresent(now += 0.001);
    now += 0.5;  // a stall of half a second
    EXPECT_EQ(pacer.AfterPresent(now), 0.0);
    // From then on every frame waits its whole turn again, not thirty frames at once.
    for (int i = 0; i < 5; ++i) {
        now += 0.001;
        EXPECT_NEAR(pacer.AfterPresent(now), 1.0 / 60 - 0.001, 1e-9) << i;
        now += 1.0 / 60 - 0.001;
    }
}

TEST(FramePacer, ANewDisplayRateTakesOverAtOnce) {
    FramePacer pacer(60, false);
    double now = 0.0;
    now += pacer.AfterPresent(now);
    pacer.SetRefresh(120);
    EXPECT_NEAR(pacer.AfterPresent(now), 1.0 / 120, 1e-9);
    EXPECT_NEAR(pacer.Period(), 1.0 / 120, 1e-12);
}
