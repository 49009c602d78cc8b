// The synthesiser: its two text formats and their error messages, what the rendered samples
// sound like (pitch, slides, envelopes, noise, loops), the sound bank that loads and caches
// clips, and the game's own sound files.

#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/EffectRender.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SynthParser.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "tests/support/TestGame.h"

namespace fs = std::filesystem;

namespace {

std::vector<float> RenderSound(const std::string& text, int* rate = nullptr) {
    std::string error;
    const auto sound = SynthParser::ParseSound(text, error);
    if (!sound) {
        ADD_FAILURE() << error << "\n" << text;
        return {};
    }
    if (rate) *rate = sound->rate;
    return Synth::Render(*sound);
}

std::vector<float> RenderMusic(const std::string& text, std::size_t* loopSamples = nullptr) {
    std::string error;
    const auto music = SynthParser::ParseMusic(text, error);
    if (!music) {
        ADD_FAILURE() << error << "\n" << text;
        return {};
    }
    if (loopSamples) *loopSamples = Synth::LoopSamples(*music);
    return Synth::Render(*music);
}

// The pitch between two times, from the spacing of upward zero crossings (0 when fewer than two).
double PitchBetween(const std::vector<float>& mix, int rate, double from, double to) {
    const auto begin = static_cast<std::size_t>(from * rate);
    const auto end = std::min(mix.size(), static_cast<std::size_t>(to * rate));
    std::vector<std::size_t> crossings;
    for (std::size_t i = std::max<std::size_t>(begin, 1); i < end; ++i) {
        if (mix[i - 1] < 0.0f && mix[i] >= 0.0f) crossings.push_back(i);
    }
    if (crossings.size() < 2) return 0.0;
    return rate * static_cast<double>(crossings.size() - 1) / static_cast<double>(crossings.back() - crossings.front());
}

// How alike two mixes are, -1..1, at zero lag (the shorter one padded with silence).
double Likeness(const std::vector<float>& a, const std::vector<float>& b) {
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const double x = i < a.size() ? a[i] : 0.0;
        const double y = i < b.size() ? b[i] : 0.0;
        ab += x * y;
        aa += x * x;
        bb += y * y;
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(SynthParser, FaultsNameTheLineAndTheReason) {
    struct Case {
        bool music;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {false, "voice sine length 0.1\nvoice sqare length 0.1",
         "line 2: unknown waveform 'sqare' (sine, square, triangle, saw or noise)"},
        {false, "# a comment\n\nvoice sine volume 0.5", "line 3: a voice needs a length"},
        {false, "voice sine length 0.1 volume 1.5x", "line 1: 'volume' needs a number, not '1.5x'"},
        {false, "voice sine length 0.1 volume 5", "line 1: 'volume' must be from 0 to 4, not 5"},
        {false, "voice sine length 0", "line 1: 'length' must be above 0 and at most 60, not 0"},
        {false, "voice sine length 0.1 freq", "line 1: 'freq' needs a value"},
        {false, "voice sine length 0.1 freq H4", "line 1: 'freq' needs Hz above 0 or a note name (A4, C#5), not 'H4'"},
        {false, "voice sine length 0.1 length 0.2", "line 1: 'length' is given twice"},
        {false, "voice sine length 0.1 duty 0.3", "line 1: 'duty' is only for square voices"},
        {false, "voice saw length 0.1 gate 0.5", "line 1: unknown key 'gate' for a voice"},
        {false, "voice noise length 0.1 slide up", "line 1: 'slide' is exp or linear, not 'up'"},
        {false, "rate 22050 x\nvoice sine length 0.1", "line 1: 'rate' takes no more than its value; 'x' is extra"},
        {false, "tempo 120", "line 1: unknown directive 'tempo' (rate, volume, variants, duck, voice)"},
        // The rate may come last, so the pitch is checked after the whole file, on its own line.
        {false, "voice sine length 0.1\nvoice sine length 0.1 freq 5000\nrate 8000",
         "line 2: 5000 Hz is too high for the rate of 8000 (at most 4000)"},
        {false, "# nothing to hear\n", "no voice lines"},

        {true, "track a\nnotes C4 1", "no tempo line"},
        {true, "tempo 500", "line 1: 'tempo' must be from 20 to 400, not 500"},
        {true, "tempo 120\nbars 2.5", "line 2: 'bars' must be a whole number, not 2.5"},
        {true, "tempo 120\nnotes C4 4", "line 2: 'notes' belong to a track or a phrase: put a 'track' or 'phrase' line first"},
        {true, "tempo 120\nphrase p\nnotes C4 4\nphrase p", "line 4: phrase 'p' is already written (line 2)"},
        {true, "tempo 120\nphrase p\ninstrument sine", "line 3: 'instrument' belongs to a track, not to phrase 'p'"},
        {true, "tempo 120\ntrack a\nplay hook\nphrase hook\nnotes C4 1", "line 3: no phrase 'hook' is written before this line"},
        {true, "tempo 120\nphrase p\nnotes C4 4\nplay p", "line 4: phrase 'p' cannot play itself"},
        {true, "tempo 120\nphrase p\nnotes C4 4\ntrack a\nplay p 0", "line 5: 'play' must be from 1 to 64, not 0"},
        {true, "tempo 120\nphrase p\nnotes C4 4\ntrack a\nplay p 2 x", "line 5: 'play' takes no more than its value; 'x' is extra"},
        // Phrases of phrases would multiply to millions of notes in a few lines.
        {true, "tempo 120\nphrase a\nnotes C4 1\nphrase b\nplay a 64\nphrase c\nplay b 64\ntrack t\nplay c 64",
         "line 7: playing 'b' makes more than 1024 beats, longer than any loop"},
        {true, "tempo 120\nphrase p\ntrack a\nplay p", "line 3: track 'a' has no notes"},
        // A played note that cannot sound is blamed on the line that wrote it.
        {true, "tempo 120\nrate 8000\nphrase p\nnotes C4 4\nnotes C8 4\ntrack a\nplay p",
         "line 5: 4186.01 Hz is too high for the rate of 8000 (at most 4000)"},
        {true, "tempo 120\ntrack a\nnotes C4 4 E4", "line 3: notes come in pairs of pitch and length; 'E4' has no length"},
        {true, "tempo 120\ntrack a\nnotes C4 3",
         "line 3: '3' after 'C4' is not a note length (1, 2, 4, 8, 16, 32, with an optional dot)"},
        {true, "tempo 120\ntrack a\nnotes C4 4\nnotes H4 4", "line 4: 'H4' is not a note (C4, F#3, Bb5), 'r' or 'x'"},
        {true, "tempo 120\ntrack a\ninstrument sine length 1\nnotes C4 1", "line 3: unknown key 'length' for an instrument"},
        {true, "tempo 120\ntrack a\ninstrument sine\ninstrument saw\nnotes C4 1",
         "line 4: track 'a' already has an instrument (line 3)"},
        {true, "tempo 120\ntrack a\ntrack b\nnotes C4 1", "line 2: track 'a' has no notes"},
        {true, "tempo 120\nbars 1\ntrack lead\nnotes C4 1\nnotes C4 4",
         "line 3: track 'lead' lasts 5 beats, longer than the loop of 4"},
        {true, "tempo 120\nbars 2\ntrack lead\nnotes C4 2 C4 4",
         "line 3: track 'lead' lasts 3 beats, which does not divide the loop of 8"},
        {true, "tempo 120\nrate 8000\ntrack a\nnotes C4 2\nnotes C8 2", "line 5: 4186.01 Hz is too high for the rate of 8000 (at most 4000)"},
    };
    for (const Case& c : cases) {
        std::string error;
        const bool parsed = c.music ? SynthParser::ParseMusic(c.text, error).has_value()
                                    : SynthParser::ParseSound(c.text, error).has_value();
        EXPECT_FALSE(parsed) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

// Numbers are read without a stream: each must be the very double that strtod gives (a value
// one step off would change the samples), whether written short, long, with an exponent or
// with more digits than a double holds; and what is not a whole number word stays refused.
TEST(SynthParser, ReadsEveryNumberAsTheNearestDouble) {
    std::vector<std::string> words = {"0.35", "1", "60", "+2.5", "0.1", "0.000001", "1e-3", "2.5E+1", "5.",
                                      ".125", "0.30000000000000004", "59.99999999999999", "1.7976931348623157e1",
                                      "0.1000000000000000055511151231257827", "3e-22", "7e-23", "0012.50"};
    std::mt19937 random(7);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int i = 0; i < 400; ++i) {
        const int digits = pick(1, 18);
        const int point = pick(0, digits);
        std::string mantissa = "0";
        for (int d = 0; d < digits; ++d) {
            if (d == point) mantissa += '.';
            mantissa += static_cast<char>('0' + pick(0, 9));
        }
        const int exponent = pick(-25, 1);
        if (i % 2) mantissa.append("e").append(std::to_string(exponent));
        words.push_back(mantissa);
    }
    std::string text;
    std::vector<double> expected;
    for (const std::string& word : words) {
        const double value = std::strtod(word.c_str(), nullptr);
        if (!(value >= 0.0 && value <= 60.0)) continue;
        text += "voice sine length 0.1 at " + word + "\n";
        expected.push_back(value);
    }
    ASSERT_GT(expected.size(), 250u);
    std::string error;
    const auto sound = SynthParser::ParseSound(text, error);
    ASSERT_TRUE(sound) << error;
    ASSERT_EQ(sound->voices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(sound->voices[i].start, expected[i]) << "line " << i + 1;
    }

    for (const char* word : {"1e", "1.2.3", "0x10", "inf", "nan", "--1", "+", ".", "1e+", "1-2", "1,5", "e5", "1e999"}) {
        error.clear();
        EXPECT_FALSE(SynthParser::ParseSound(std::string("voice sine length ") + word, error)) << word;
        EXPECT_EQ(error, std::string("line 1: 'length' needs a number, not '") + word + "'") << word;
    }
}

TEST(SynthParser, ReadsNotesSharpsAndCompactSlides) {
    EXPECT_DOUBLE_EQ(*SynthParser::NoteFrequency("A4"), 440.0);
    EXPECT_NEAR(*SynthParser::NoteFrequency("C4"), 261.626, 0.001);
    EXPECT_DOUBLE_EQ(*SynthParser::NoteFrequency("C#5"), *SynthParser::NoteFrequency("Db5"));
    EXPECT_NEAR(*SynthParser::NoteFrequency("A0"), 27.5, 1e-9);
    for (const char* bad : {"a4", "H4", "A", "A10", "Ax4", "#4"}) EXPECT_FALSE(SynthParser::NoteFrequency(bad)) << bad;

    // A sharp inside a word is a note, a "#" at the start of a word a comment; "->" needs no spaces.
    std::string error;
    const auto sound = SynthParser::ParseSound("voice square freq G#5->A5 length 0.1 duty 0.25 # G#5 up to A5", error);
    ASSERT_TRUE(sound) << error;
    EXPECT_DOUBLE_EQ(sound->voices[0].freqFrom, *SynthParser::NoteFrequency("G#5"));
    EXPECT_DOUBLE_EQ(sound->voices[0].freqTo, 880.0);

    const auto music = SynthParser::ParseMusic("tempo 90\nbars 1\ntrack t\nnotes G#4 4. r 8 x 2 # G#4, a rest, a hit", error);
    ASSERT_TRUE(music) << error;
    const auto& notes = music->tracks[0].notes;
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_DOUBLE_EQ(notes[0].beats, 1.5);
    EXPECT_DOUBLE_EQ(notes[1].beat, 2.0);
    EXPECT_DOUBLE_EQ(notes[1].freq, 0.0);
    EXPECT_DOUBLE_EQ(music->tracks[0].beats, 4.0);
}

TEST(SynthParser, APlayedPhraseSoundsAsIfItsNotesWereWrittenOut) {
    const std::string instrument = "instrument triangle volume 0.4 release 0.05\n";
    const std::string written = "tempo 120\nbars 4\ntrack t\n" + instrument +
                                "notes C5 4 E5 8 r 8 G5 2\nnotes C5 4 E5 8 r 8 G5 2\n"
                                "notes A4 2 C5 4 E5 8 r 8\nnotes D5 1\n";
    const std::string played = "tempo 120\nbars 4\nphrase up\nnotes C5 4 E5 8 r 8\n"
                               "phrase turn\nnotes A4 2\nplay up\n"
                               "track t\n" + instrument + "play up\nnotes G5 2\nplay up 1\nnotes G5 2\nplay turn\n"
                               "notes D5 1\n";
    std::string error;
    const auto a = SynthParser::ParseMusic(written, error);
    ASSERT_TRUE(a) << error;
    const auto b = SynthParser::ParseMusic(played, error);
    ASSERT_TRUE(b) << error;
    ASSERT_EQ(b->tracks.size(), 1u);
    ASSERT_EQ(b->tracks[0].notes.size(), a->tracks[0].notes.size());
    EXPECT_DOUBLE_EQ(b->tracks[0].beats, 16.0);
    EXPECT_EQ(Synth::Render(*b), Synth::Render(*a));

    // Played twice at once; a phrase written between two tracks belongs to neither.
    const auto twice = SynthParser::ParseMusic("tempo 120\nbars 2\ntrack a\nnotes C5 1\nphrase p\nnotes E5 2\n"
                                               "track b\nplay p 2\nplay p\nnotes r 2\n",
                                               error);
    ASSERT_TRUE(twice) << error;
    EXPECT_DOUBLE_EQ(twice->tracks[0].beats, 4.0);
    EXPECT_DOUBLE_EQ(twice->tracks[1].beats, 8.0);
    EXPECT_EQ(twice->tracks[1].notes.size(), 3u);
    EXPECT_DOUBLE_EQ(twice->tracks[1].notes[2].beat, 4.0);
}

TEST(Synth, ASineHasThePeriodOfItsPitch) {
    for (const int rate : {44100, 22050, 8000}) {
        const std::string text = "rate " + std::to_string(rate) + "\nvoice sine freq A4 length 1 volume 0.5";
        const std::vector<float> mix = RenderSound(text);
        ASSERT_EQ(mix.size(), static_cast<std::size_t>(rate)) << rate;
        int upward = 0;
        for (std::size_t i = 1; i < mix.size(); ++i) upward += mix[i - 1] < 0.0f && mix[i] >= 0.0f;
        EXPECT_NEAR(upward, 440, 1) << rate;
        EXPECT_NEAR(PitchBetween(mix, rate, 0.1, 0.9), 440.0, 0.5) << rate;
    }
}

TEST(Synth, EveryVoiceStartsAndEndsInSilenceAndReachesItsVolumeBetween) {
    // The sharpest edges the format allows: no attack, no release, full sustain.
    for (const char* wave : {"sine", "square duty 0.25", "triangle", "saw", "noise", "noise freq 500"}) {
        const std::string text = std::string("voice ") + wave + " length 0.2 volume 0.6 attack 0 release 0";
        const std::vector<float> mix = RenderSound(text);
        ASSERT_GT(mix.size(), 100u) << wave;
        const std::size_t n = mix.size();
        EXPECT_EQ(mix[0], 0.0f) << wave;
        EXPECT_LT(std::fabs(mix[1]), 0.01f) << wave;
        EXPECT_LT(std::fabs(mix[n - 2]), 0.01f) << wave;
        EXPECT_EQ(mix[n - 1], 0.0f) << wave;
        // No jump within the shortest edge either: the level grows at most along the ramp.
        const double ramp = Synth::kMinEdge * 44100;
        for (std::size_t i = 0; i < static_cast<std::size_t>(ramp); ++i) {
            EXPECT_LE(std::fabs(mix[i]), 0.6 * (i / ramp) + 1e-4) << wave << " sample " << i;
            EXPECT_LE(std::fabs(mix[n - 1 - i]), 0.6 * (i / ramp) + 1e-4) << wave << " sample " << n - 1 - i;
        }
        const float peak = Synth::Peak(std::vector<float>(mix.begin() + n / 4, mix.end() - n / 4));
        EXPECT_LE(peak, 0.6f + 1e-4f) << wave;
        EXPECT_GT(peak, 0.45f) << wave;
    }
}

TEST(Synth, AnEnvelopeRisesDecaysToItsSustainAndReleases) {
    int rate = 0;
    const std::vector<float> mix =
        RenderSound("voice square freq 1000 length 1 volume 0.8 attack 0.1 decay 0.2 sustain 0.5 release 0.2", &rate);
    const auto levelAt = [&](double t) {
        const auto i = static_cast<std::size_t>(t * rate);
        return Synth::Peak(std::vector<float>(mix.begin() + i, mix.begin() + i + rate / 500));
    };
    EXPECT_NEAR(levelAt(0.05), 0.4, 0.05);  // half-way up
    EXPECT_NEAR(levelAt(0.1), 0.8, 0.05);   // the top
    EXPECT_NEAR(levelAt(0.5), 0.4, 0.02);   // sustained at half the top
    EXPECT_NEAR(levelAt(0.9), 0.2, 0.03);   // half-way through the release
    EXPECT_GT(levelAt(0.15), levelAt(0.25));
}

TEST(Synth, PitchSlidesMoveTheWayTheyAreWritten) {
    struct Case {
        const char* freq;
        double start, middle, end;  // Hz around 5%, 50% and 95% of the voice
    };
    const Case cases[] = {
        {"200 -> 800", 214, 400, 746},                 // even steps in pitch: an octave per half
        {"200 -> 800 slide linear", 230, 500, 770},    // even steps in Hz
        {"800 -> 200", 746, 400, 214},
        {"300 -> 300", 300, 300, 300},
    };
    for (const Case& c : cases) {
        int rate = 0;
        const std::vector<float> mix = RenderSound(std::string("voice sine length 1 freq ") + c.freq, &rate);
        EXPECT_NEAR(PitchBetween(mix, rate, 0.0, 0.1), c.start, c.start * 0.04) << c.freq;
        EXPECT_NEAR(PitchBetween(mix, rate, 0.45, 0.55), c.middle, c.middle * 0.02) << c.freq;
        EXPECT_NEAR(PitchBetween(mix, rate, 0.9, 1.0), c.end, c.end * 0.04) << c.freq;
    }
}

TEST(Synth, NoiseIsTheSameOnEveryRenderWhateverTheGameDraws) {
    const std::string text = "voice noise length 0.1 volume 0.5 lowpass 3000\nvoice noise freq 2000 length 0.1 at 0.02";
    Random::Seed(1);
    const std::vector<float> first = RenderSound(text);
    Random::Seed(99);
    Random::Value();
    const std::vector<float> second = RenderSound(text);
    EXPECT_EQ(first, second);
    EXPECT_GT(Synth::Peak(first), 0.1f);

    EXPECT_EQ(RenderSound("voice noise length 0.1 seed 7"), RenderSound("voice noise length 0.1 seed 7"));
    EXPECT_NE(RenderSound("voice noise length 0.1 seed 7"), RenderSound("voice noise length 0.1 seed 8"));
    // Two noise voices of one effect get different seeds unless told otherwise: with the same
    // seed, two at half volume would be one at full volume.
    EXPECT_NE(RenderSound("voice noise length 0.1 volume 0.5\nvoice noise length 0.1 volume 0.5"),
              RenderSound("voice noise length 0.1 volume 1"));
}

TEST(Synth, ThePcmNeverClipsAndKeepsQuietMixesAsTheyAre) {
    const std::vector<float> quiet{0.0f, 0.5f, -0.25f, 0.9f};
    EXPECT_EQ(Synth::ToPcm(quiet), (std::vector<std::int16_t>{0, 16384, -8192, 29490}));
    const std::vector<float> loud{0.0f, 1.8f, -0.9f, 3.6f, -3.6f};
    EXPECT_EQ(Synth::ToPcm(loud), (std::vector<std::int16_t>{0, 14745, -7373, 29490, -29490}));

    // Three voices in step pile up to three times their level, yet come out at the ceiling.
    const std::vector<float> pile = RenderSound(
        "voice saw freq 300 length 0.2 volume 1\nvoice saw freq 300 length 0.2 volume 1\nvoice saw freq 300 length 0.2 volume 1");
    EXPECT_GT(Synth::Peak(pile), 2.0f);
    const std::vector<std::int16_t> pcm = Synth::ToPcm(pile);
    const auto [low, high] = std::minmax_element(pcm.begin(), pcm.end());
    EXPECT_EQ(std::max(-*low, static_cast<int>(*high)), 29490);
}

TEST(SynthMusic, TheLoopLastsExactlyItsBarsAtItsTempo) {
    struct Case {
        int tempo, bars, beats, rate;
    };
    for (const Case& c : {Case{120, 4, 4, 44100}, Case{137, 3, 3, 22050}, Case{91, 2, 4, 44100}, Case{200, 1, 7, 8000}}) {
        // A one-beat pattern divides every loop.
        std::ostringstream text;
        text << "tempo " << c.tempo << "\nbars " << c.bars << "\nbeats " << c.beats << "\nrate " << c.rate
             << "\ntrack t\nnotes C4 4\n";
        const std::string source = text.str();
        std::size_t loop = 0;
        const std::vector<float> mix = RenderMusic(source, &loop);
        const auto expected = static_cast<std::size_t>(std::lround(c.bars * c.beats * 60.0 / c.tempo * c.rate));
        EXPECT_EQ(loop, expected) << source;
        EXPECT_EQ(mix.size(), expected) << source;
    }
}

TEST(SynthMusic, ATailPastTheEndRingsAtTheStartWithoutASeam) {
    // One bar of two seconds: silence, then a note on the last beat whose release passes the end.
    std::size_t loop = 0;
    const std::vector<float> mix =
        RenderMusic("tempo 120\nbars 1\ntrack t\ninstrument sine volume 0.5 release 0.4 gate 1\nnotes r 2. C5 4\n", &loop);
    ASSERT_EQ(mix.size(), 96000u);
    EXPECT_GT(Synth::Peak(std::vector<float>(mix.begin(), mix.begin() + 4800)), 0.2f);  // the tail, wrapped
    EXPECT_EQ(Synth::Peak(std::vector<float>(mix.begin() + 24000, mix.begin() + 72000)), 0.0f);
    // Across the loop point the wave goes on like anywhere else in the tail.
    float step = 0.0f;
    for (std::size_t i = 1; i < 4800; ++i) step = std::max(step, std::fabs(mix[i] - mix[i - 1]));
    EXPECT_LE(std::fabs(mix.front() - mix.back()), step * 1.01f);
}

TEST(SynthMusic, AShortTrackRepeatsUntilTheLoopIsFull) {
    // A one-bar melody in a two-bar loop: the second bar is the first again.
    const std::vector<float> melody =
        RenderMusic("tempo 120\nbars 2\ntrack melody\ninstrument triangle volume 0.4\nnotes C5 4 E5 8 G5 8 r 2\n");
    ASSERT_EQ(melody.size(), 192000u);
    EXPECT_GT(Synth::Peak(melody), 0.3f);
    EXPECT_EQ(std::vector<float>(melody.begin(), melody.begin() + 96000), std::vector<float>(melody.begin() + 96000, melody.end()));

    // A one-beat pattern of an off-beat hit sounds on all eight off-beats and nowhere else.
    const std::vector<float> hats =
        RenderMusic("tempo 120\nbars 2\ntrack hats\ninstrument noise volume 0.5 decay 0.05\nnotes r 8 x 8\n");
    ASSERT_EQ(hats.size(), 192000u);
    for (std::size_t half = 0; half < 16; ++half) {
        const auto from = hats.begin() + static_cast<long>(half * 12000);
        const float peak = Synth::Peak(std::vector<float>(from, from + 12000));
        if (half % 2 == 1) {
            EXPECT_GT(peak, 0.2f) << "off-beat " << half / 2;
        } else {
            EXPECT_EQ(peak, 0.0f) << "beat " << half / 2;
        }
    }
}

namespace {

struct SoundFiles : ::testing::Test {
    fs::path root;
    void SetUp() override {
        ResetAllServices();
        SoundBank::Clear();
        root = fs::temp_directory_path() /
               ("depthrun-sounds-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root);
        fs::create_directories(root / "Sounds");
        Resources::SetRoot(root);
    }
    void TearDown() override {
        SoundBank::Clear();
        ResetAllServices();
        fs::remove_all(root);
    }
    void Write(const std::string& file, const std::string& text) const { std::ofstream(root / file) << text; }
};

}  // namespace

TEST_F(SoundFiles, EffectsAndMusicLoadByPathOnceUnderTheirRoot) {
    Write("Sounds/blip.sfx", "rate 22050\nvoice square freq 880 length 0.1 decay 0.08");
    Write("Sounds/theme.music", "tempo 120\nbars 1\ntrack t\nnotes C5 4 E5 4 G5 2");
    LogCapture log;
    const AudioClipHandle blip = SoundBank::Load("Sounds/blip");
    EXPECT_EQ(blip->name(), "blip");
    // Rendered at the rate the game mixes at, whatever rate the file names.
    EXPECT_EQ(blip->sampleRate(), Synth::kDefaultRate);
    EXPECT_EQ(blip->samples().size(), 4800u);
    EXPECT_EQ(blip->takes().size(), 1u);
    EXPECT_EQ(SoundBank::Load("Sounds/blip"), blip);

    const AudioClipHandle theme = SoundBank::Load("Sounds/theme");
    EXPECT_EQ(theme->name(), "theme");
    // Music keeps its score, to be synthesised as it plays.
    ASSERT_NE(theme->score(), nullptr);
    EXPECT_TRUE(theme->samples().empty());
    EXPECT_FLOAT_EQ(theme->length(), 2.0f);
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 0);

    // Another resource folder has its own sounds of the same names.
    const fs::path other = root / "other";
    fs::create_directories(other / "Sounds");
    std::ofstream(other / "Sounds" / "blip.sfx") << "voice sine freq 440 length 0.2";
    Resources::SetRoot(other);
    const AudioClipHandle otherBlip = SoundBank::Load("Sounds/blip");
    EXPECT_NE(otherBlip, blip);
    EXPECT_FLOAT_EQ(otherBlip->length(), 0.2f);
}

TEST_F(SoundFiles, AMissingOrFaultyFileLogsOneErrorAndGivesASilentClip) {
    Write("Sounds/bad.sfx", "voice sine length 0.1\nvoice sqare length 0.1\n");
    Write("Sounds/bad_theme.music", "tempo 120\ntrack t\nnotes C4 4 E4\n");
    const std::string sounds = (root / "Sounds").string();
    struct Case {
        const char* path;
        std::string error;
    };
    const Case cases[] = {
        {"Sounds/nothing", "Sound Sounds/nothing: there is no " + sounds + "/nothing.sfx or .music; it stays silent."},
        {"Sounds/bad",
         "Sound file " + sounds + "/bad.sfx: line 2: unknown waveform 'sqare' (sine, square, triangle, saw or noise); "
         "it stays silent."},
        {"Sounds/bad_theme",
         "Sound file " + sounds + "/bad_theme.music: line 3: notes come in pairs of pitch and length; 'E4' has no "
         "length; it stays silent."},
    };
    for (const Case& c : cases) {
        LogCapture log;
        const AudioClipHandle clip = SoundBank::Load(c.path);
        ASSERT_NE(clip, nullptr) << c.path;
        EXPECT_TRUE(clip->samples().empty()) << c.path;
        EXPECT_EQ(clip->name(), fs::path(c.path).filename().string());
        EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 1) << c.path;
        EXPECT_EQ(log.Count(LogSeverity::Error, c.error), 1) << (log.Entries().empty() ? "" : log.Entries()[0].text);
        // Asked for again, it is the same silent clip and no second message.
        EXPECT_EQ(SoundBank::Load(c.path), clip);
        EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 1) << c.path;
    }
}

namespace {

// A loop cut into bars: each bar's energy and the energy of each two bars' difference.
struct BarEnergies {
    std::vector<double> bar;
    std::vector<std::vector<double>> apart;

    BarEnergies(const std::vector<float>& mix, int bars) : bar(bars, 0.0), apart(bars, std::vector<double>(bars, 0.0)) {
        const std::size_t length = mix.size() / static_cast<std::size_t>(bars);
        const auto at = [&](int b, std::size_t i) { return static_cast<double>(mix[length * b + i]); };
        for (int a = 0; a < bars; ++a) {
            for (std::size_t i = 0; i < length; ++i) bar[a] += at(a, i) * at(a, i);
            for (int b = a + 1; b < bars; ++b) {
                for (std::size_t i = 0; i < length; ++i) apart[a][b] += (at(a, i) - at(b, i)) * (at(a, i) - at(b, i));
                apart[b][a] = apart[a][b];
            }
        }
    }
};

// The first two bar-aligned windows of `span` bars that sound the same (their difference at
// least 40 dB below the louder), as their first bars; -1, -1 when none do. The mix is a loop
// of `bars` bars of whole samples, so a window may run past its end into its start.
std::pair<int, int> FirstRepeatedWindow(const std::vector<float>& mix, int bars, int span) {
    const BarEnergies e(mix, bars);
    for (int a = 0; a < bars; ++a) {
        for (int b = a + 1; b < bars; ++b) {
            double difference = 0.0, energyA = 0.0, energyB = 0.0;
            for (int k = 0; k < span; ++k) {
                difference += e.apart[(a + k) % bars][(b + k) % bars];
                energyA += e.bar[(a + k) % bars];
                energyB += e.bar[(b + k) % bars];
            }
            if (difference <= 1e-4 * std::max(energyA, energyB)) return {a, b};
        }
    }
    return {-1, -1};
}

const char* const kEffects[] = {"se_001", "se_002", "se_003", "se_005", "se_006", "se_010", "se_011",
                                "se_015", "se_016", "se_020", "se_025", "se_030", "se_031", "se_035"};

struct ShippedSounds : ::testing::Test {
    void SetUp() override {
        ResetAllServices();
        SoundBank::Clear();
    }
    void TearDown() override {
        SoundBank::Clear();
        ResetAllServices();
    }
    static fs::path Folder() { return fs::path(DEPTHRUN_RESOURCE_DIR) / "Sounds"; }
};

}  // namespace

TEST_F(ShippedSounds, EveryFileRendersBalancedAndLoadsWithoutAMessage) {
    std::map<std::string, std::vector<float>> rendered;
    for (const auto& entry : fs::directory_iterator(Folder())) {
        const fs::path file = entry.path();
        const std::string name = file.stem().string();
        const std::string text = ReadFile(file);
        std::string error;
        std::vector<float> mix;
        if (file.extension() == ".sfx") {
            auto sound = SynthParser::ParseSound(text, error);
            ASSERT_TRUE(sound) << file << ": " << error;
            sound->rate = Synth::kDefaultRate;  // as the game renders it
            mix = Synth::Render(*sound);
            EXPECT_LT(mix.size(), static_cast<std::size_t>(1.5 * sound->rate)) << name << " is an effect: short";
        } else {
            ASSERT_EQ(file.extension(), ".music") << file;
            auto music = SynthParser::ParseMusic(text, error);
            ASSERT_TRUE(music) << file << ": " << error;
            music->rate = Synth::kDefaultRate;
            mix = Synth::Render(*music);
            EXPECT_EQ(mix.size(), Synth::LoopSamples(*music)) << name;
            // The loop point: both ends near silence or, for a ringing tail, no jump.
            EXPECT_LT(std::fabs(mix.front() - mix.back()), 0.02f) << name;
        }
        const float peak = Synth::Peak(mix);
        EXPECT_LE(peak, Synth::kCeiling) << name << " would be turned down to fit";
        // The loud rows of the effect table get quiet clips (docs/audio.md), but none is silent.
        EXPECT_GT(peak, 0.05f) << name << " is nearly silent";
        EXPECT_LT(std::fabs(mix.front()), 0.01f) << name;
        EXPECT_LT(std::fabs(mix.back()), 0.01f) << name;
        rendered[name] = std::move(mix);
    }

    for (const char* name : kEffects) EXPECT_EQ(rendered.count(name), 1u) << name;
    ASSERT_EQ(rendered.count("bgm_001"), 1u);

    LogCapture log;
    const AudioClipHandle bgm = SoundBank::Load("Sounds/bgm_001");
    EXPECT_FLOAT_EQ(bgm->length(), 96.0f);  // 48 bars of four beats at 120 per minute
    for (const char* name : kEffects) {
        const AudioClipHandle clip = SoundBank::Load(std::string("Sounds/") + name);
        EXPECT_EQ(clip->name(), name);
        EXPECT_EQ(clip->samples().size(), rendered[name].size()) << name;
    }
    EXPECT_EQ(log.CountAtLeast(LogSeverity::Warning), 0);
}

TEST_F(ShippedSounds, TheFourteenEffectsAreAllDifferent) {
    std::vector<std::vector<float>> mixes;
    for (const char* name : kEffects) {
        std::string error;
        const auto sound = SynthParser::ParseSound(ReadFile(Folder() / (std::string(name) + ".sfx")), error);
        ASSERT_TRUE(sound) << name << ": " << error;
        mixes.push_back(Synth::Render(*sound));
    }
    for (std::size_t a = 0; a < mixes.size(); ++a) {
        for (std::size_t b = a + 1; b < mixes.size(); ++b) {
            // Not a copy, nor a copy at another volume.
            EXPECT_LT(Likeness(mixes[a], mixes[b]), 0.8) << kEffects[a] << " and " << kEffects[b];
        }
    }
}

TEST_F(ShippedSounds, TheMusicGoesOnNinetySecondsBeforeAnyEightBarsComeBack) {
    std::string error;
    const auto music = SynthParser::ParseMusic(ReadFile(Folder() / "bgm_001.music"), error);
    ASSERT_TRUE(music) << error;
    // Every hit of noise is new noise, so the drums are left out: what must not come back is
    // the tones.
    Synth::Music tones = *music;
    tones.tracks.erase(std::remove_if(tones.tracks.begin(), tones.tracks.end(),
                                      [](const Synth::Track& t) { return t.instrument.wave == Synth::Wave::Noise; }),
                       tones.tracks.end());
    ASSERT_LT(tones.tracks.size(), music->tracks.size());
    const std::vector<float> mix = Synth::Render(tones);
    ASSERT_EQ(mix.size() % static_cast<std::size_t>(music->bars), 0u) << "bars of whole samples";
    EXPECT_GE(static_cast<double>(mix.size()) / music->rate, 90.0);
    const auto [first, again] = FirstRepeatedWindow(mix, music->bars, 8);
    EXPECT_EQ(first, -1) << "the eight bars from bar " << first + 1 << " come back from bar " << again + 1;

    // Its first eight bars over and over, as long, are caught.
    std::vector<float> repeated;
    const std::size_t eightBars = mix.size() / static_cast<std::size_t>(music->bars) * 8;
    while (repeated.size() < mix.size()) repeated.insert(repeated.end(), mix.begin(), mix.begin() + static_cast<long>(eightBars));
    repeated.resize(mix.size());
    EXPECT_EQ(FirstRepeatedWindow(repeated, music->bars, 8), std::make_pair(0, 8));
}

TEST_F(ShippedSounds, TheTunedEffectsPlayOnlyNotesOfTheMusicsKey) {
    // The music is in A minor (its dominant E major only at the ends of phrases): the
    // diamond's arpeggio, the clear's fanfare and the continue's shimmer keep to the white
    // notes, whatever bar of it they land on.
    for (const char* name : {"se_010", "se_015", "se_016"}) {
        std::string error;
        const auto sound = SynthParser::ParseSound(ReadFile(Folder() / (std::string(name) + ".sfx")), error);
        ASSERT_TRUE(sound) << name << ": " << error;
        for (const Synth::Voice& v : sound->voices) {
            if (v.wave == Synth::Wave::Noise) continue;
            for (const double f : {v.freqFrom, v.freqTo}) {
                const double semitones = 12.0 * std::log2(f / 440.0);
                ASSERT_NEAR(semitones, std::round(semitones), 0.01) << name << ": " << f << " Hz is no note";
                const int pitchClass = ((static_cast<int>(std::lround(semitones)) % 12) + 12) % 12;  // 0 = A
                EXPECT_TRUE(pitchClass != 1 && pitchClass != 4 && pitchClass != 6 && pitchClass != 9 && pitchClass != 11)
                    << name << ": " << f << " Hz is a black note";
            }
        }
    }
}

TEST(EffectRender, SlicesOfAnySizeGiveEveryTakeAsARenderWholeDoes) {
    std::string error;
    auto sound = SynthParser::ParseSound(
        "variants 3 pitch 2 level 1.5\nvolume 0.8\n"
        "voice saw freq 300 -> 900 length 0.05 volume 0.6 lowpass 3000 -> 800\n"
        "voice noise length 0.04 volume 0.7 decay 0.03 highpass 500 at 0.02\n"
        "voice triangle freq 1200 length 0.03 volume 0.9 at 0.06\n",
        error);
    ASSERT_TRUE(sound) << error;
    for (const std::size_t slice : {std::size_t{1}, std::size_t{777}, SIZE_MAX}) {
        EffectRender render(*sound);
        EXPECT_EQ(render.FirstTakeSamples(), Synth::Samples(*sound));
        int steps = 0;
        while (!render.Step(slice)) ++steps;
        EXPECT_EQ(steps > 0, slice != SIZE_MAX) << slice;
        const std::vector<EffectRender::Pcm> takes = render.TakeResults();
        ASSERT_EQ(takes.size(), 3u);
        for (int take = 0; take < 3; ++take) {
            EXPECT_EQ(takes[static_cast<std::size_t>(take)], Synth::ToPcm(Synth::RenderTake(*sound, take)))
                << "slice " << slice << ", take " << take;
        }
    }
}

TEST_F(SoundFiles, EffectsRenderASliceAFrameOrWholeWhenFirstPlayed) {
    Write("Sounds/a.sfx", "voice square freq 440 length 0.2 decay 0.1");
    Write("Sounds/b.sfx", "variants 2 pitch 1\nvoice sine freq 660 length 0.1");
    const AudioClipHandle a = SoundBank::Load("Sounds/a");
    const AudioClipHandle b = SoundBank::Load("Sounds/b");
    EXPECT_FALSE(a->Ready());
    EXPECT_FALSE(b->Ready());
    // Their lengths are known before a sample is made.
    EXPECT_FLOAT_EQ(a->length(), 0.2f);
    EXPECT_FALSE(a->silent());

    // b is played first: it is rendered whole then, on the game's side of the device.
    RecordingAudioDevice device;
    AudioDevice::SetCurrent(&device);
    GameObject object{"Sound"};
    object.AddComponent<AudioSource>().PlayOneShot(b);
    AudioDevice::SetCurrent(nullptr);
    EXPECT_TRUE(b->Ready());
    EXPECT_EQ(b->takes().size(), 2u);

    // a comes a slice at a time, and the bank is done once it is.
    int frames = 0;
    while (!SoundBank::RenderSome(1000)) ++frames;
    EXPECT_GE(frames, 9) << "0.2 s at 48 kHz is ten slices of a thousand";
    EXPECT_TRUE(a->Ready());
    EXPECT_EQ(a->samples().size(), 9600u);
    EXPECT_TRUE(SoundBank::RenderSome(1000));
}
