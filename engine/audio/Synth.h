#pragma once
// Renders sounds described as data into mono samples: effects as mixed voices, music as one
// seamless loop of note tracks. The same description always gives the same samples (noise
// comes from the voice's own seeded generator, never from the game's Random).

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class Synth {
public:
    // The rate a description renders at unless it is told otherwise (the player's device
    // usually opens at it).
    static constexpr int kDefaultRate = 48000;

    enum class Wave { Sine, Square, Triangle, Saw, Noise };
    enum class Slide { Exponential, Linear };

    // One tone or noise burst with its own envelope, pitch slide and filters.
    struct Voice {
        Wave wave = Wave::Sine;
        double start = 0.0;         // seconds from the start of the sound
        double length = 0.0;        // seconds, the release included
        double volume = 0.5;        // of full scale at the top of the envelope (0..4: filters lose level)
        double freqFrom = 440.0;    // Hz at the start; noise: Hz of new values, 0 = every sample
        double freqTo = 440.0;      // Hz at the end of the voice
        Slide slide = Slide::Exponential;
        double duty = 0.5;          // square: share of each period spent high, 0..1
        double attack = 0.0;        // seconds from silence up to the top (at least kMinEdge)
        double decay = 0.0;         // seconds from the top down to the sustain level
        double sustain = 1.0;       // 0..1 of the top, held until the release
        double release = 0.0;       // seconds at the end fading to silence (at least kMinEdge)
        double vibratoRate = 0.0;   // Hz
        double vibratoDepth = 0.0;  // semitones either way
        double lowpassFrom = 0.0;   // Hz cutoff at the start (12 dB per octave), 0 = none
        double lowpassTo = 0.0;     // Hz cutoff at the end
        double highpass = 0.0;      // Hz cutoff (6 dB per octave), 0 = none
        std::uint32_t seed = 1;     // the noise generator's seed
    };

    // An effect: voices mixed together.
    struct Sound {
        int rate = kDefaultRate;  // samples per second
        double volume = 1.0;      // 0..1, scales the whole mix
        std::vector<Voice> voices;
        // Takes baked for an effect that repeats, so that it never sounds the same twice in a
        // row: `variants` renders, their pitches spread evenly over ±variantPitch semitones and
        // their levels over ±variantLevel dB (the first take is the effect as written).
        int variants = 1;
        double variantPitch = 0.0;
        double variantLevel = 0.0;
        // dB the music is turned down while this effect sounds (0: not at all).
        double duck = 0.0;
    };

    // One sounding note of a track; rests are the gaps between notes.
    struct Note {
        double beat = 0.0;   // start, in beats from the start of the track's pattern
        double beats = 0.0;  // written length in beats
        double freq = 0.0;   // Hz; 0 = the instrument's own pitch (a hit)
    };

    // A pattern of notes on one instrument, repeated until the loop is full.
    struct Track {
        std::string name;
        Voice instrument;     // start and length are set per note
        double gate = 0.9;    // share of a note's written length it is held before its release
        double beats = 0.0;   // length of the pattern in beats; divides the loop
        std::vector<Note> notes;
    };

    // A looping piece: tracks mixed into a loop of whole bars.
    struct Music {
        int rate = kDefaultRate;  // samples per second
        double tempo = 120.0;   // beats per minute
        int bars = 4;           // length of the loop
        int beatsPerBar = 4;
        double volume = 1.0;    // 0..1, scales the whole mix
        std::vector<Track> tracks;
    };

    // Seconds: the shortest attack and release, so that no voice starts or stops with a click.
    static constexpr double kMinEdge = 0.002;
    // The highest peak (of full scale) that ToPcm lets through.
    static constexpr float kCeiling = 0.9f;

    // The mix in full-scale units (1 = full scale), as long as the latest voice's end; the
    // peak may pass kCeiling (ToPcm brings it down).
    static std::vector<float> Render(const Sound& sound);
    // Take `take` (0 .. variants - 1) of an effect: the effect with its pitches and level
    // moved as the take's share of the spread says (a description of one take). Take 0 is
    // the effect as written.
    static Sound TakeOf(const Sound& sound, int take);
    // Render(TakeOf(sound, take)).
    static std::vector<float> RenderTake(const Sound& sound, int take);
    // Samples in Render(sound): up to the latest voice's end.
    static std::size_t Samples(const Sound& sound);
    // The sample a voice of an effect starts on.
    static std::size_t StartSample(const Voice& voice, int rate);
    // Exactly one loop of LoopSamples(music) samples. Tails that ring past the end of the
    // loop are added at its start, so that the loop repeats without a seam.
    static std::vector<float> Render(const Music& music);
    // A note of a track as the voice it sounds, `at` samples from the start of the loop.
    struct ScheduledVoice {
        std::size_t at;
        Voice voice;
    };
    // Every note of `track` over one loop of `music`, the track repeated to fill it, at the
    // music's rate: what Render(music) mixes.
    static std::vector<ScheduledVoice> Schedule(const Music& music, const Track& track);
    // Samples in one loop: bars × beats per bar at the tempo, rounded to the nearest sample.
    static std::size_t LoopSamples(const Music& music);
    // Highest absolute sample value.
    static float Peak(std::span<const float> mix);
    // 16-bit samples of a mix; a mix whose peak passes kCeiling is scaled down to it, so
    // that nothing ever clips.
    static std::vector<std::int16_t> ToPcm(std::span<const float> mix);
};
