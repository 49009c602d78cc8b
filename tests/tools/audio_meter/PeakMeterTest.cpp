// True peak, sample peak and clipping.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "tests/tools/audio_meter/MeterSignals.h"
#include "tools/audio/PeakMeter.h"

using namespace meter_test;

// A sine at a quarter of the rate, 45° into its cycle, is sampled at ±0.707 of its peak: its
// samples read 3 dB below the peak the sound reaches between them.
struct QuarterRateCase {
    int rate;
    double amplitude;
};
std::ostream& operator<<(std::ostream& out, const QuarterRateCase& c) { return out << c.rate << " Hz, peak " << c.amplitude; }

class TruePeak : public ::testing::TestWithParam<QuarterRateCase> {};

TEST_P(TruePeak, FindsThePeakBetweenTheSamples) {
    const auto [rate, amplitude] = GetParam();
    const AudioBuffer sound = Both(rate, Sine(rate, 1.0, rate / 4.0, amplitude, kPi / 4.0));
    const PeakReport report = PeakMeter::Measure(sound);
    const double peakDb = 20.0 * std::log10(amplitude);
    EXPECT_NEAR(PeakMeter::Decibels(report.truePeak), peakDb, 0.5);
    EXPECT_NEAR(PeakMeter::Decibels(report.samplePeak), peakDb - 3.01, 0.05);
    EXPECT_EQ(report.clipped, 0u);
}

INSTANTIATE_TEST_SUITE_P(QuarterRate, TruePeak,
                         ::testing::Values(QuarterRateCase{48000, 1.0}, QuarterRateCase{44100, 1.0}, QuarterRateCase{48000, 0.1}));

TEST(TruePeak, OfASlowSineIsItsSamplePeak) {
    const PeakReport report = PeakMeter::Measure(Mono(48000, Sine(48000, 1.0, 997.0, 0.5)));
    EXPECT_NEAR(PeakMeter::Decibels(report.truePeak), PeakMeter::Decibels(report.samplePeak), 0.05);
    EXPECT_NEAR(PeakMeter::Decibels(report.samplePeak), -6.02, 0.01);
}

TEST(TruePeak, OfSilenceIsMinusInfinity) {
    const PeakReport report = PeakMeter::Measure(Both(48000, Silence(48000, 1.0)));
    EXPECT_TRUE(std::isinf(PeakMeter::Decibels(report.truePeak)));
}

TEST(Clipping, CountsSamplesAtFullScaleAndFindsTheFirst) {
    auto left = Sine(48000, 1.0, 997.0, 0.5);
    auto right = left;
    right[24000] = 32767.0f / 32768.0f;
    right[30000] = -1.0f;
    left[36000] = -32767.0f / 32768.0f;
    left[100] = 32766.0f / 32768.0f;  // one step short of full scale: not clipped
    const PeakReport report = PeakMeter::Measure(Stereo(48000, left, right));
    EXPECT_EQ(report.clipped, 3u);
    EXPECT_DOUBLE_EQ(report.firstClipAt, 0.5);
    EXPECT_EQ(report.firstClipChannel, 1u);
    EXPECT_NEAR(PeakMeter::Decibels(report.samplePeak), 0.0, 1e-9);
}
