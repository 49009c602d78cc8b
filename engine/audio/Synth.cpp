/*
 * Mixes voices into sample buffers by adding them at their start samples, then scales the whole
 * mix by its volume. An effect's buffer is as long as its latest voice, while music has a fixed
 * loop length into which tails wrap round. Schedule turns a track's beats into timed voices,
 * TakeOf derives a varied effect from a written one, and ToPcm makes the final 16-bit samples.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/VoiceRenderer.h"

namespace {

// Adds one voice into `out` from sample `offset`. With `wrap`, samples past the end go on
// from the start; otherwise they are dropped.
void AddVoice(const Synth::Voice& v, int rate, std::span<float> out, std::size_t offset, bool wrap) {
    // Guards the modulo below, which has no result for a length of 0.
    if (out.empty()) return;
    VoiceRenderer voice(v, rate);
    if (!wrap) {
        if (offset < out.size()) voice.AddTo(out.subspan(offset));
        return;
    }
    // The first pass starts at the offset and later ones at 0: in a loop of 1000 samples, a voice
    // of 300 from sample 900 fills 900 to 999 and then 0 to 199.
    for (std::size_t at = offset % out.size(); !voice.Done(); at = 0) voice.AddTo(out.subspan(at));
}

// Rounds to the nearest sample and turns negative times into 0.
std::size_t SamplesAt(double seconds, int rate) {
    return static_cast<std::size_t>(std::max(0L, std::lround(seconds * rate)));
}

}  // namespace

std::vector<float> Synth::Render(const Sound& sound) {
    std::vector<float> mix(Samples(sound), 0.0f);
    for (const Voice& v : sound.voices) AddVoice(v, sound.rate, mix, SamplesAt(v.start, sound.rate), false);
    for (float& s : mix) s = static_cast<float>(s * sound.volume);
    return mix;
}

Synth::Sound Synth::TakeOf(const Sound& sound, int take) {
    Sound moved = sound;
    // The result is a single take, so asking it for another take gives it back unchanged.
    moved.variants = 1;
    if (take <= 0 || sound.variants <= 1) return moved;
    // Takes 1, 2, ... alternate below and above the written effect and move further out: with
    // four takes, -1/2, +1/2 and -1 of the spread.
    const int step = (take + 1) / 2;
    // With four takes the divisor is ceil(3 / 2) = 2: take 1 has step 1 and share -0.5, take 2 has
    // +0.5, take 3 has step 2 and share -1.
    const double sign = take % 2 == 1 ? -1.0 : 1.0;
    const double share = sign * step / std::max(1.0, std::ceil((sound.variants - 1) / 2.0));
    const double pitch = std::exp2(share * sound.variantPitch / 12.0);
    // A lower take is a little louder: a heavier step.
    const double level = std::pow(10.0, -share * sound.variantLevel / 20.0);
    // Noise with a frequency of 0 keeps it, as only a factor is applied; its new seed is what
    // makes the take differ.
    for (Voice& v : moved.voices) {
        v.freqFrom *= pitch;
        v.freqTo *= pitch;
        v.volume *= level;
        v.seed += static_cast<std::uint32_t>(take) * 7919u;
    }
    return moved;
}

std::vector<float> Synth::RenderTake(const Sound& sound, int take) { return Render(TakeOf(sound, take)); }

std::size_t Synth::Samples(const Sound& sound) {
    std::size_t total = 0;
    // Start and length are rounded apart, just as mixing does it, and not as one sum.
    for (const Voice& v : sound.voices) total = std::max(total, SamplesAt(v.start, sound.rate) + SamplesAt(v.length, sound.rate));
    return total;
}

std::size_t Synth::StartSample(const Voice& voice, int rate) { return SamplesAt(voice.start, rate); }

std::size_t Synth::LoopSamples(const Music& music) {
    if (music.tempo <= 0.0) return 0;
    // The default 4 bars of 4 beats at tempo 120 last 8 s, or 384000 samples at 48000.
    return SamplesAt(music.bars * music.beatsPerBar * 60.0 / music.tempo, music.rate);
}

std::vector<Synth::ScheduledVoice> Synth::Schedule(const Music& music, const Track& track) {
    std::vector<ScheduledVoice> voices;
    if (track.beats <= 0.0 || music.tempo <= 0.0) return voices;
    const double secondsPerBeat = 60.0 / music.tempo;
    const double loopBeats = static_cast<double>(music.bars) * music.beatsPerBar;
    const long repeats = std::max(1L, std::lround(loopBeats / track.beats));
    const Voice& instrument = track.instrument;
    // The instrument's own slide is applied to every note as the same interval.
    const double slide = instrument.freqFrom > 0.0 ? instrument.freqTo / instrument.freqFrom : 1.0;
    std::uint32_t count = 0;
    for (long r = 0; r < repeats; ++r) {
        for (const Note& note : track.notes) {
            Voice v = instrument;
            v.start = (r * track.beats + note.beat) * secondsPerBeat;
            // The release comes after the held part, so a note may ring into the next one.
            v.length = note.beats * track.gate * secondsPerBeat + std::max(instrument.release, kMinEdge);
            if (note.freq > 0.0) {
                v.freqFrom = note.freq;
                v.freqTo = note.freq * slide;
            }
            // The count runs on through the repeats, so a noise hit gets another seed each time;
            // unsigned arithmetic may wrap.
            v.seed = instrument.seed + 0x9e3779b9u * ++count;
            voices.push_back({SamplesAt(v.start, music.rate), v});
        }
    }
    return voices;
}

std::vector<float> Synth::Render(const Music& music) {
    std::vector<float> mix(LoopSamples(music), 0.0f);
    if (mix.empty()) return mix;
    for (const Track& track : music.tracks) {
        // A start can round up to the loop's length itself; the modulo brings it back to 0.
        for (const ScheduledVoice& note : Schedule(music, track)) AddVoice(note.voice, music.rate, mix, note.at % mix.size(), true);
    }
    for (float& s : mix) s = static_cast<float>(s * music.volume);
    return mix;
}

float Synth::Peak(std::span<const float> mix) {
    float peak = 0.0f;
    for (float s : mix) peak = std::max(peak, std::fabs(s));
    return peak;
}

std::vector<std::int16_t> Synth::ToPcm(std::span<const float> mix) {
    const float peak = Peak(mix);
    // One factor for the whole mix keeps its balance: a peak of 1.8 gives 0.5. Quiet or silent
    // mixes are left as they are, so there is no division by 0.
    const double scale = peak > kCeiling ? kCeiling / peak : 1.0;
    std::vector<std::int16_t> pcm;
    pcm.reserve(mix.size());
    for (float s : mix) {
        const long v = std::lround(s * scale * 32767.0);
        pcm.push_back(static_cast<std::int16_t>(std::clamp(v, -32767L, 32767L)));
    }
    return pcm;
}
