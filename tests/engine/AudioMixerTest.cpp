// The game's mixer and what it mixes: effects and music summed at one rate, music fading
// and ducking, the limiter's ceiling, takes picked from the mixer's own draws, and music and
// voices rendered a block at a time exactly as they render whole; band-limited tones.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/MusicStream.h"
#include "engine/audio/SynthParser.h"
#include "engine/audio/VoiceRenderer.h"
#include "engine/core/Random.h"

namespace {

constexpr int kRate = 48000;

// A level as it comes out of the master gain.
int Out(double level) { return static_cast<int>(std::lround(level * std::pow(10.0, AudioMixer::kMasterGainDb / 20.0))); }

AudioClipHandle Tone(int rate, double seconds, std::int16_t value, float duckDb = 0.0f) {
    const auto count = static_cast<std::size_t>(std::lround(rate * seconds));
    std::vector<AudioClip::Samples> takes{AudioClip::Samples(count, value)};
    return std::make_shared<const AudioClip>("tone", rate, std::move(takes), duckDb);
}

// `frames` frames of the mixer's output, the left channel only (the mix is centred).
std::vector<int> Left(AudioMixer& mixer, std::size_t frames) {
    std::vector<std::int16_t> out(frames * 2);
    mixer.Render(out);
    std::vector<int> left;
    for (std::size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "frame " << i;
        left.push_back(out[2 * i]);
    }
    return left;
}

int PeakOf(const std::vector<int>& v, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    int peak = 0;
    for (std::size_t i = from; i < std::min(to, v.size()); ++i) peak = std::max(peak, std::abs(v[i]));
    return peak;
}

std::shared_ptr<const Synth::Music> Score(const std::string& text) {
    std::string error;
    auto music = SynthParser::ParseMusic(text, error);
    EXPECT_TRUE(music) << error;
    return std::make_shared<const Synth::Music>(*music);
}

const char* const kTheme =
    "tempo 150\nbars 2\n"
    "track lead\ninstrument square duty 0.25 volume 0.3 release 0.3 vibrato 5 0.1\nnotes C5 4 E5 4 G5 2 A5 2. r 4\n"
    "track bass\ninstrument triangle volume 0.4 release 0.2\nnotes A2 2 F2 2\n"
    "track hats\ninstrument noise volume 0.1 decay 0.03 highpass 6000\nnotes r 8 x 8\n";

}  // namespace

TEST(AudioMixer, EffectsSumAtTheirVolumesAndAQuietMixPassesUntouched) {
    AudioMixer mixer(kRate);
    mixer.PlayOneShot(Tone(kRate, 0.1, 4000), 0.5f);
    mixer.PlayOneShot(Tone(kRate, 0.05, 2000), 1.0f);
    const std::vector<int> out = Left(mixer, 9600);
    // The limiter holds the mix back by a millisecond or two and leaves it alone below its ceiling.
    EXPECT_NEAR(out[1000], Out(4000), 1);
    EXPECT_NEAR(out[3500], Out(2000), 1);
    EXPECT_EQ(PeakOf(out, 5200), 0);
    // A clip at another rate plays at its own speed: half the rate, twice as long.
    mixer.PlayOneShot(Tone(kRate / 2, 0.05, 4000), 1.0f);
    const std::vector<int> slow = Left(mixer, 9600);
    EXPECT_NEAR(slow[2000], Out(4000), 1);
    EXPECT_EQ(PeakOf(slow, 2600), 0);
}

TEST(AudioMixer, TheLimiterKeepsAPileOfLoudEffectsUnderItsCeiling) {
    AudioMixer mixer(kRate);
    for (int i = 0; i < 6; ++i) mixer.PlayOneShot(Tone(kRate, 0.2, 30000), 1.0f);
    const std::vector<int> out = Left(mixer, 14400);
    const double ceiling = 32767.0 * std::pow(10.0, AudioMixer::kCeilingDb / 20.0);
    EXPECT_LE(PeakOf(out), static_cast<int>(ceiling) + 1);
    EXPECT_GT(PeakOf(out, 2000, 9000), static_cast<int>(ceiling * 0.98)) << "held at the ceiling, not far under it";
    // Afterwards the gain comes back: a quiet effect plays at its level again.
    Left(mixer, kRate);
    mixer.PlayOneShot(Tone(kRate, 0.05, 1000), 1.0f);
    EXPECT_NEAR(Left(mixer, 1200)[1000], Out(1000), 2);
}

TEST(AudioMixer, MusicFadesOutWhenPausedHoldsItsPlaceAndFadesBackIn) {
    AudioMixer mixer(kRate);
    const int source = 0;
    mixer.PlayMusic(&source, std::make_shared<const AudioClip>("ramp", kRate, [] {
        AudioClip::Samples ramp(kRate);
        for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<std::int16_t>(500 + i % 2400);
        return ramp;
    }()), true, 1.0f);
    const auto fade = static_cast<std::size_t>(AudioMixer::kFadeSeconds * kRate);
    std::vector<int> in = Left(mixer, 4800);
    // It starts from silence and reaches its level over the fade.
    EXPECT_LT(std::abs(in[100]), 200);
    EXPECT_NEAR(in[fade + 200], Out(500 + (fade + 200 - 49) % 2400), 3);
    mixer.PauseMusic(&source, true);
    std::vector<int> out = Left(mixer, 4800);
    EXPECT_GT(std::abs(out[10]), 500) << "a fade, not a cut";
    EXPECT_EQ(PeakOf(out, fade + 100), 0);
    // Nothing moved while paused: it comes back from where it faded out.
    mixer.PauseMusic(&source, false);
    std::vector<int> back = Left(mixer, 4800);
    EXPECT_LT(std::abs(back[40]), 300);
    EXPECT_GT(PeakOf(back, fade + 100), 1000);
    // Stopped, it fades out and is gone.
    mixer.StopMusic(&source);
    std::vector<int> stopped = Left(mixer, 4800);
    EXPECT_GT(std::abs(stopped[10]), 500);
    EXPECT_EQ(PeakOf(stopped, fade + 100), 0);
    mixer.PauseMusic(&source, false);
    EXPECT_EQ(PeakOf(Left(mixer, 4800)), 0);
}

TEST(AudioMixer, AnEffectThatDucksTurnsTheMusicDownWhileItSounds) {
    AudioMixer mixer(kRate);
    const int source = 0;
    mixer.PlayMusic(&source, Tone(kRate, 1.0, 5000), true, 1.0f);
    Left(mixer, 4800);
    mixer.PlayOneShot(Tone(kRate, 0.3, 1, 12.0f), 1.0f);
    const std::vector<int> during = Left(mixer, 14400);
    // 12 dB down is a quarter, reached within a few attack times.
    EXPECT_NEAR(during[10000], Out(5000 / 4.0), 60);
    const std::vector<int> after = Left(mixer, 2 * kRate);
    EXPECT_NEAR(after.back(), Out(5000), 60) << "back up once the effect has ended";
}

TEST(AudioMixer, TakesComeFromTheMixersOwnDrawsAndNeverRepeatAtOnce) {
    std::vector<AudioClip::Samples> takes;
    for (std::int16_t v : {1000, 2000, 3000}) takes.emplace_back(2000, v);
    const std::vector<int> levels{Out(1000), Out(2000), Out(3000)};
    const auto clip = std::make_shared<const AudioClip>("step", kRate, takes, 0.0f);
    const auto picks = [&clip] {
        AudioMixer mixer(kRate);
        std::vector<int> seen;
        for (int i = 0; i < 30; ++i) {
            mixer.PlayOneShot(clip, 1.0f);
            seen.push_back(Left(mixer, 2400)[1500]);
        }
        return seen;
    };
    Random::Seed(5);
    const double before = Random::Value();
    Random::Seed(5);
    const std::vector<int> first = picks();
    EXPECT_EQ(Random::Value(), before) << "the game's draws are untouched";
    EXPECT_EQ(picks(), first) << "the same picks on every run";
    for (std::size_t i = 1; i < first.size(); ++i) EXPECT_NE(first[i], first[i - 1]) << i;
    for (int v : levels) {
        EXPECT_NE(std::count_if(first.begin(), first.end(), [v](int seen) { return std::abs(seen - v) <= 1; }), 0) << v;
    }
}

TEST(MusicStream, BlocksOfAnySizeGiveTheWholeRenderAndGoRoundWithoutASeam) {
    const auto score = Score(kTheme);
    Synth::Music atRate = *score;
    atRate.rate = kRate;
    const std::vector<float> whole = Synth::Render(atRate);  // tails wrapped to the start
    for (const std::size_t block : {std::size_t{1}, std::size_t{37}, std::size_t{4096}}) {
        MusicStream stream(score, kRate);
        ASSERT_EQ(stream.PassSamples(), whole.size());
        std::vector<float> played(3 * whole.size(), 0.0f);
        for (std::size_t at = 0; at < played.size(); at += block) {
            const std::size_t n = std::min(block, played.size() - at);
            stream.AddTo(std::span<float>(played).subspan(at, n), 1.0f);
        }
        // From the second pass on, every pass is the loop as rendered whole, sample for sample.
        float worst = 0.0f;
        for (std::size_t i = 0; i < whole.size(); ++i) {
            worst = std::max({worst, std::fabs(played[whole.size() + i] - whole[i]),
                              std::fabs(played[2 * whole.size() + i] - whole[i])});
        }
        EXPECT_LT(worst, 1e-5f) << "blocks of " << block;
        EXPECT_LE(stream.Voices(), 8u);
    }
}

TEST(VoiceRenderer, AVoiceInPiecesIsTheVoiceWhole) {
    Synth::Voice v;
    v.wave = Synth::Wave::Saw;
    v.length = 0.3;
    v.freqFrom = 200;
    v.freqTo = 900;
    v.vibratoRate = 6;
    v.vibratoDepth = 0.3;
    v.lowpassFrom = 4000;
    v.lowpassTo = 600;
    v.highpass = 100;
    v.decay = 0.2;
    VoiceRenderer whole(v, kRate);
    std::vector<float> a(whole.Remaining(), 0.0f);
    EXPECT_EQ(whole.AddTo(a), a.size());
    EXPECT_TRUE(whole.Done());
    VoiceRenderer pieces(v, kRate);
    std::vector<float> b(a.size(), 0.0f);
    for (std::size_t at = 0; at < b.size(); at += 333) pieces.AddTo(std::span<float>(b).subspan(at, std::min<std::size_t>(333, b.size() - at)));
    EXPECT_EQ(a, b);
}

namespace {

// The level of `freq` in `mix`, relative to full scale (Goertzel over the whole mix).
double LevelDb(const std::vector<float>& mix, double freq, int rate) {
    const double w = 2.0 * 3.141592653589793 * freq / rate;
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = 0; i < mix.size(); ++i) {
        // A Hann window, so that the strong harmonics do not leak into the bins between them.
        const double hann = 0.5 - 0.5 * std::cos(2.0 * 3.141592653589793 * i / (mix.size() - 1));
        const double s = mix[i] * hann + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double power = s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2;
    return 20.0 * std::log10(std::sqrt(power) * 4.0 / mix.size() + 1e-12);
}

}  // namespace

TEST(VoiceRenderer, SharpTonesFoldNothingAudibleBackBelowHalfTheRate) {
    // A high note, whose harmonics pass half the rate from the tenth on: each folds back to
    // |m·rate − k·f|. Band-limited, none of those comes near the fundamental's level.
    const double f = 2600.0;
    for (const auto wave : {Synth::Wave::Square, Synth::Wave::Saw, Synth::Wave::Triangle}) {
        Synth::Voice v;
        v.wave = wave;
        v.length = 0.5;
        v.freqFrom = v.freqTo = f;
        v.volume = 0.5;
        v.duty = 0.5;
        VoiceRenderer voice(v, kRate);
        std::vector<float> mix(voice.Remaining(), 0.0f);
        voice.AddTo(mix);
        const double fundamental = LevelDb(mix, f, kRate);
        double worst = -200.0;
        for (int k = 10; k < 60; ++k) {
            for (int m = 1; m <= 3; ++m) {
                const double alias = std::fabs(m * kRate - k * f);
                if (alias < 200.0 || alias > 12000.0 || std::fmod(alias, f) < 100.0 || std::fmod(alias, f) > f - 100.0) continue;
                worst = std::max(worst, LevelDb(mix, alias, kRate) - fundamental);
            }
        }
        // 40 dB under the fundamental: well under what the tone itself masks.
        EXPECT_LT(worst, -40.0) << "wave " << static_cast<int>(wave);
    }
}
