// The loudness measures against answers the standards define: BS.1770-4's filter table, sine
// levels, its gates, EBU Tech 3342's loudness range cases, and the phone speaker's high-pass.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "tests/tools/audio_meter/MeterSignals.h"
#include "tools/audio/Biquad.h"
#include "tools/audio/LoudnessMeter.h"

using namespace meter_test;

TEST(KWeighting, At48kHzGivesTheStandardsCoefficients) {
    const auto shelf = Biquad::KShelf(48000).coefficients();
    EXPECT_NEAR(shelf.b0, 1.53512485958697, 1e-8);
    EXPECT_NEAR(shelf.b1, -2.69169618940638, 1e-8);
    EXPECT_NEAR(shelf.b2, 1.19839281085285, 1e-8);
    EXPECT_NEAR(shelf.a1, -1.69065929318241, 1e-8);
    EXPECT_NEAR(shelf.a2, 0.73248077421585, 1e-8);
    const auto highPass = Biquad::KHighPass(48000).coefficients();
    EXPECT_EQ(highPass.b0, 1.0);
    EXPECT_EQ(highPass.b1, -2.0);
    EXPECT_EQ(highPass.b2, 1.0);
    EXPECT_NEAR(highPass.a1, -1.99004745483398, 1e-8);
    EXPECT_NEAR(highPass.a2, 0.99007225036621, 1e-8);
}

// A sine of peak A in a channel has mean square A²/2; BS.1770-4 sums the channels' mean
// squares, and at 997 Hz the K-weighting's gain (about +0.691 dB) cancels the -0.691 offset,
// so a sine reads 10·log10(channels · A²/2) LUFS: 0 dBFS in one channel -3.01, in both 0.00,
// -20 dBFS in both -20.00, and a mono file (one channel) like one channel of a stereo one.
struct SineCase {
    int rate;
    double amplitude;
    int channels;      // 1: a mono file; 2: stereo, the sine in both; -2: stereo, the left only
    double expected;   // LUFS
};
std::ostream& operator<<(std::ostream& out, const SineCase& c) {
    return out << c.rate << " Hz, peak " << c.amplitude << ", channels " << c.channels;
}

class SineLoudness : public ::testing::TestWithParam<SineCase> {};

TEST_P(SineLoudness, ReadsTheLevelTheStandardDefines) {
    const SineCase c = GetParam();
    const auto sine = Sine(c.rate, 10.0, 997.0, c.amplitude);
    const AudioBuffer sound = c.channels == 1   ? Mono(c.rate, sine)
                              : c.channels == 2 ? Both(c.rate, sine)
                                                : Stereo(c.rate, sine, Silence(c.rate, 10.0));
    const LoudnessReport report = LoudnessMeter::Measure(sound, false);
    EXPECT_NEAR(report.integrated, c.expected, 0.05);
    EXPECT_NEAR(report.momentaryMax, c.expected, 0.05);
    EXPECT_NEAR(report.shortTermMax, c.expected, 0.05);
    ASSERT_TRUE(report.range.has_value());
    EXPECT_NEAR(*report.range, 0.0, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Levels, SineLoudness,
                         ::testing::Values(SineCase{48000, 1.0, -2, -3.01}, SineCase{48000, 1.0, 2, 0.0},
                                           SineCase{48000, 0.1, 2, -20.0}, SineCase{48000, 0.1, 1, -23.01},
                                           SineCase{44100, 1.0, -2, -3.01}, SineCase{44100, 0.1, 2, -20.0},
                                           SineCase{44100, 0.01, 1, -43.01}, SineCase{96000, 0.1, 2, -20.0},
                                           SineCase{22050, 0.1, 2, -20.0}));

// Loud: 10 s of a -20 dBFS sine (-20 LUFS) between two minutes of something quieter that the
// gates leave out, so that the whole reads within 0.2 LU of the loud part alone; ungated it
// would read 11 LU (silence) or 9.7 LU (the -45 dBFS passage) lower.
struct GateCase {
    const char* what;
    double quietAmplitude;  // the minute before and after the loud part
};
std::ostream& operator<<(std::ostream& out, const GateCase& c) { return out << c.what; }

class Gating : public ::testing::TestWithParam<GateCase> {};

TEST_P(Gating, LeavesOutWhatIsBelowTheGates) {
    const int rate = 48000;
    const auto loud = Sine(rate, 10.0, 997.0, 0.1);
    const auto quiet = Sine(rate, 60.0, 997.0, GetParam().quietAmplitude);
    const LoudnessReport report = LoudnessMeter::Measure(Both(rate, Join(Join(quiet, loud), quiet)), false);
    EXPECT_NEAR(report.integrated, -20.0, 0.2) << GetParam().what;
    EXPECT_NEAR(report.momentaryMax, -20.0, 0.05);
    EXPECT_NEAR(report.momentaryMaxAt, 65.0, 5.0);
}

INSTANTIATE_TEST_SUITE_P(Quiet, Gating,
                         ::testing::Values(GateCase{"digital silence, below the absolute gate", 0.0},
                                           GateCase{"-80 dBFS, below the absolute gate", 1e-4},
                                           GateCase{"-45 dBFS: above -70 LUFS, but 25 LU below the loud part", 0.0056}));

TEST(Gating, SilenceAloneReadsMinusInfinity) {
    const LoudnessReport report = LoudnessMeter::Measure(Both(48000, Silence(48000, 5.0)), false);
    EXPECT_TRUE(std::isinf(report.integrated) && report.integrated < 0);
    EXPECT_FALSE(report.range.has_value());
}

TEST(Gating, ASoundShorterThanABlockHasNoMeasure) {
    const LoudnessReport report = LoudnessMeter::Measure(Both(48000, Sine(48000, 0.3, 997.0, 0.5)), false);
    EXPECT_TRUE(std::isinf(report.integrated));
    EXPECT_TRUE(std::isinf(report.momentaryMax));
    EXPECT_TRUE(std::isinf(report.shortTermMax));
}

TEST(MomentaryMax, FindsTheLoudBurstAndWhenItCame) {
    const int rate = 44100;
    const auto sound = Join(Join(Sine(rate, 7.0, 997.0, 0.01), Sine(rate, 0.4, 997.0, 0.5)), Sine(rate, 7.0, 997.0, 0.01));
    const LoudnessReport report = LoudnessMeter::Measure(Both(rate, sound), false);
    EXPECT_NEAR(report.momentaryMax, 20.0 * std::log10(0.5), 0.1);
    EXPECT_NEAR(report.momentaryMaxAt, 7.0, 0.05);
    EXPECT_GE(report.shortTermMaxAt, 4.4 - 0.05);  // a 3 s window with all of the burst in it
    EXPECT_LE(report.shortTermMaxAt, 7.0 + 0.05);
}

// EBU Tech 3342's cases: stereo 1 kHz sines, 20 s at each level in turn.
struct RangeCase {
    std::vector<double> levelsDb;
    double expected;  // LU, within the document's ±1
};
std::ostream& operator<<(std::ostream& out, const RangeCase& c) {
    out << "levels";
    for (const double db : c.levelsDb) out << " " << db;
    return out;
}

class LoudnessRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(LoudnessRange, MatchesTheEbuCases) {
    const int rate = 48000;
    std::vector<float> sound;
    for (const double db : GetParam().levelsDb) sound = Join(sound, Sine(rate, 20.0, 1000.0, std::pow(10.0, db / 20.0)));
    const LoudnessReport report = LoudnessMeter::Measure(Both(rate, sound), false);
    ASSERT_TRUE(report.range.has_value());
    EXPECT_NEAR(*report.range, GetParam().expected, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Ebu3342, LoudnessRange,
                         ::testing::Values(RangeCase{{-20, -30}, 10}, RangeCase{{-20, -15}, 5}, RangeCase{{-40, -20}, 20},
                                           RangeCase{{-50, -35, -20, -35, -50}, 15}));

// The phone speaker: a 2nd-order Butterworth high-pass at 500 Hz takes about 28 dB from 100 Hz
// and next to nothing from 2 kHz, at any rate.
struct PhoneCase {
    int rate;
    double hertz;
    double minLoss, maxLoss;  // dB
};
std::ostream& operator<<(std::ostream& out, const PhoneCase& c) { return out << c.hertz << " Hz at " << c.rate << " Hz"; }

class PhoneSpeaker : public ::testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneSpeaker, HighPassesAt500Hz) {
    const PhoneCase c = GetParam();
    const AudioBuffer sound = Both(c.rate, Sine(c.rate, 5.0, c.hertz, 0.1));
    const double loss = LoudnessMeter::Measure(sound, false).integrated - LoudnessMeter::Measure(sound, true).integrated;
    EXPECT_GE(loss, c.minLoss);
    EXPECT_LT(loss, c.maxLoss);
}

INSTANTIATE_TEST_SUITE_P(Tones, PhoneSpeaker,
                         ::testing::Values(PhoneCase{48000, 100.0, 25.0, 40.0}, PhoneCase{44100, 100.0, 25.0, 40.0},
                                           PhoneCase{48000, 500.0, 2.8, 3.2}, PhoneCase{48000, 2000.0, -0.5, 0.5},
                                           PhoneCase{44100, 2000.0, -0.5, 0.5}));
