// The sound formats on any text, read both as an effect and as music: each parses or is
// refused with a reason, and what parses stays within the render bounds (a loop of at most
// 300 s, an effect's voices of at most 600 s together, every take counted). What parses and
// is short enough to render here renders to finite samples within full scale after ToPcm,
// its first and last takes both, the way SoundBank turns every sound file into a clip.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/audio/Synth.h"
#include "engine/audio/SynthParser.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {

constexpr double kMaxSamples = 20000;  // what one input may render, to keep runs fast

void CheckMix(const std::vector<float>& mix) {
    for (float s : mix) FUZZ_CHECK(std::isfinite(s));
    const std::vector<std::int16_t> pcm = Synth::ToPcm(mix);
    FUZZ_CHECK(pcm.size() == mix.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto sound = SynthParser::ParseSound(text, error)) {
        FUZZ_CHECK(!sound->voices.empty() && sound->rate >= 8000 && sound->rate <= 96000);
        double end = 0.0;
        double voiceSeconds = 0.0;
        for (const Synth::Voice& v : sound->voices) {
            FUZZ_CHECK(v.length > 0 && v.start >= 0);
            end = std::max(end, v.start + v.length);
            voiceSeconds += v.length;
        }
        FUZZ_CHECK(sound->variants >= 1 && sound->variants <= 8 && voiceSeconds * sound->variants <= 600.0);
        if (end * sound->rate * static_cast<double>(sound->voices.size()) <= kMaxSamples) {
            CheckMix(Synth::Render(*sound));
            // The last take moves every pitch and level the furthest.
            CheckMix(Synth::RenderTake(*sound, sound->variants - 1));
        }
    } else {
        FUZZ_CHECK(!error.empty());
    }
    error.clear();
    if (const auto music = SynthParser::ParseMusic(text, error)) {
        FUZZ_CHECK(!music->tracks.empty() && music->tempo >= 20 && music->tempo <= 400);
        std::size_t notes = 0;
        for (const Synth::Track& t : music->tracks) notes += t.notes.size();
        const double samples = static_cast<double>(Synth::LoopSamples(*music));
        FUZZ_CHECK(samples <= 300.0 * music->rate + 1);
        if (samples * static_cast<double>(notes + music->tracks.size()) <= kMaxSamples * 4) {
            const std::vector<float> mix = Synth::Render(*music);
            FUZZ_CHECK(mix.size() == Synth::LoopSamples(*music));
            CheckMix(mix);
        }
    } else {
        FUZZ_CHECK(!error.empty());
    }
    return 0;
}
