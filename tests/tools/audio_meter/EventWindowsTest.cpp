// The effect windows: where a frame's effect starts, filters that are not restarted at a
// window, windows past the end, and the medians the report gives.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/tools/audio_meter/MeterSignals.h"
#include "tools/audio/EventWindows.h"

using namespace meter_test;

TEST(EventWindows, AFramesEffectStartsWhereItsAudioDoes) {
    EXPECT_EQ(EventWindows::Onset(0, 60.0, 48000), 0u);
    EXPECT_EQ(EventWindows::Onset(3, 60.0, 48000), 2400u);
    EXPECT_EQ(EventWindows::Onset(7, 144.0, 48000), 2333u);  // 2333.3: the frame's first whole sample
    EXPECT_EQ(EventWindows::Onset(1, 60.0, 44100), 735u);
    EXPECT_GT(EventWindows::Onset(-1, 60.0, 48000), std::size_t{1} << 40);
    EXPECT_GT(EventWindows::Onset(std::numeric_limits<long long>::max(), 60.0, 48000), std::size_t{1} << 40);
}

TEST(EventWindows, SeeTheFilterAsItStandsNotFromRest) {
    // A constant offset: the K-weighting's 38 Hz high-pass has settled to nothing after a
    // second, where a filter started afresh at the window would ring out loud.
    const auto dc = std::vector<float>(2 * 48000, 0.5f);
    const auto loudness = EventWindows::Loudness(Both(48000, dc), {72000}, 0.12, false);
    ASSERT_EQ(loudness.size(), 1u);
    EXPECT_LT(loudness[0], -70.0);
}

TEST(EventWindows, SkipWindowsPastTheEndAndKeepTheOrderOfTheOnsets) {
    const int rate = 48000;
    const auto sound = Join(Sine(rate, 1.0, 997.0, 0.01), Sine(rate, 1.0, 997.0, 0.1));
    const auto loudness = EventWindows::Loudness(Both(rate, sound), {60000, 12000, 91200, 91201}, 0.1, false);
    ASSERT_EQ(loudness.size(), 4u);
    EXPECT_NEAR(loudness[0], -20.0, 0.1);
    EXPECT_NEAR(loudness[1], -40.0, 0.1);
    EXPECT_NEAR(loudness[2], -20.0, 0.1);  // ends on the last sample
    EXPECT_TRUE(std::isnan(loudness[3]));
}

TEST(EventWindows, MedianOfOddAndEvenCountsAndOfSilence) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    EXPECT_DOUBLE_EQ(EventWindows::Median({3.0, -1.0, 2.0}), 2.0);
    EXPECT_DOUBLE_EQ(EventWindows::Median({4.0, 1.0, 2.0, 3.0}), 2.5);
    EXPECT_EQ(EventWindows::Median({-kInf, -kInf, -20.0}), -kInf);
    EXPECT_EQ(EventWindows::Median({kInf, kInf}), kInf);
    EXPECT_TRUE(std::isnan(EventWindows::Median({})));
}
