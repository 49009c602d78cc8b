#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::size_t kChunk = 64;  // frames mixed with one duck target

double FromDb(double db) { return std::pow(10.0, db / 20.0); }

// The one-pole coefficient that covers about 63 % of a step in `seconds`.
double Smoothing(double seconds, int rate) { return 1.0 - std::exp(-1.0 / std::max(seconds * rate, 1.0)); }

// The clip's sample at fractional `position` (0 past its end).
float SampleAt(const AudioClip::Samples& take, double position) {
    const auto i = static_cast<std::size_t>(position);
    if (i >= take.size()) return 0.0f;
    const float a = take[i] / 32768.0f;
    const double frac = position - static_cast<double>(i);
    if (frac == 0.0 || i + 1 >= take.size()) return a;
    const float b = take[i + 1] / 32768.0f;
    return a + static_cast<float>(frac) * (b - a);
}

}  // namespace

// A music source: its score playing (or a clip looping), and the fade it is in.
struct AudioMixer::Music {
    AudioClipHandle clip;
    std::unique_ptr<MusicStream> stream;  // for a score
    double position = 0.0;                // for a clip, in its samples
    double step = 1.0;
    bool loop = true;
    bool ended = false;  // a clip played once reached its end
    float volume = 1.0f;
    double fade = 0.0;   // 0..1, the gain of the fade now
    double target = 1.0;

    bool Held() const { return target == 0.0 && fade == 0.0; }

    // Adds the next out.size() samples into `out`, faded.
    void AddTo(std::span<float> out, std::vector<float>& scratch, double fadeStep) {
        if (Held() || ended) return;
        scratch.assign(out.size(), 0.0f);
        if (stream) {
            stream->AddTo(scratch, volume);
        } else {
            AddClip(scratch);
        }
        for (std::size_t i = 0; i < out.size(); ++i) {
            fade = fade < target ? std::min(target, fade + fadeStep) : std::max(target, fade - fadeStep);
            out[i] += static_cast<float>(scratch[i] * fade);
        }
    }

    void AddClip(std::span<float> out) {
        const AudioClip::Samples& take = clip->samples();
        const auto size = static_cast<double>(take.size());
        for (float& s : out) {
            if (position >= size) {
                if (!loop) {
                    ended = true;
                    return;
                }
                position -= size;
            }
            s += SampleAt(take, position) * volume;
            position += step;
        }
    }
};

// Keeps the mix under a ceiling without clipping: the gain it needs is held over a short
// look-ahead and eased in over the same span, so it is already down when a peak comes out,
// and it comes back up slowly. The peak it guards is the true one, estimated between samples
// by a cubic through four of them.
class AudioMixer::Limiter {
public:
    Limiter(int rate, double ceilingDb, double releaseSeconds)
        : span_(static_cast<std::size_t>(std::max(8, rate / 1000))),
          ceiling_(FromDb(ceilingDb)),
          release_(Smoothing(releaseSeconds, rate)),
          needed_(span_ + 1, 1.0),
          held_(span_, 1.0),
          delay_(span_ + 1, 0.0f),
          heldSum_(static_cast<double>(span_)) {}

    // The sample that comes out span_ + 1 samples after `x` went in.
    float Process(float x) {
        recent_ = {recent_[1], recent_[2], recent_[3], x};
        const double peak = EstimatedPeak();
        needed_[neededAt_] = peak > ceiling_ ? ceiling_ / peak : 1.0;
        neededAt_ = (neededAt_ + 1) % needed_.size();
        const double hold = *std::min_element(needed_.begin(), needed_.end());
        heldSum_ += hold - held_[at_];
        held_[at_] = hold;
        const double eased = heldSum_ / static_cast<double>(span_);
        gain_ = eased < gain_ ? eased : gain_ + (eased - gain_) * release_;
        // recent_[2] is the newest sample whose neighbours on both sides are known.
        delay_[delayAt_] = recent_[2];
        delayAt_ = (delayAt_ + 1) % delay_.size();
        at_ = (at_ + 1) % span_;
        return static_cast<float>(delay_[delayAt_] * std::min(gain_, 1.0));
    }

private:
    // The highest level between recent_[1] and recent_[2], both included.
    double EstimatedPeak() const {
        const double p0 = recent_[0], p1 = recent_[1], p2 = recent_[2], p3 = recent_[3];
        double peak = std::max(std::fabs(p1), std::fabs(p2));
        for (const double t : {0.25, 0.5, 0.75}) {
            const double v = 0.5 * (2.0 * p1 + (-p0 + p2) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * t * t +
                                    (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * t * t * t);
            peak = std::max(peak, std::fabs(v));
        }
        return peak;
    }

    std::size_t span_;
    double ceiling_;
    double release_;
    // The gain each of the last span_ + 1 peaks needs: a peak that comes out now went in
    // span_ samples ago, and every one of the span_ holds eased into the gain must have seen it.
    std::vector<double> needed_;
    std::vector<double> held_;  // the lowest of needed_, at each of the last span_ samples
    std::vector<float> delay_;
    std::array<double, 4> recent_{};
    double heldSum_;
    double gain_ = 1.0;
    std::size_t at_ = 0;
    std::size_t neededAt_ = 0;
    std::size_t delayAt_ = 0;
};

AudioMixer::AudioMixer(int rate)
    : rate_(rate > 0 ? rate : Synth::kDefaultRate),
      limiter_(std::make_unique<Limiter>(rate_, kCeilingDb, kLimiterReleaseSeconds)) {}

AudioMixer::~AudioMixer() = default;

void AudioMixer::PlayMusic(const void* source, const AudioClipHandle& clip, bool loop, float volume) {
    StopMusic(source);
    if (!clip || clip->silent()) return;
    auto music = std::make_unique<Music>();
    music->clip = clip;
    if (clip->score()) music->stream = std::make_unique<MusicStream>(clip->score(), rate_);
    music->step = clip->sampleRate() > 0 ? static_cast<double>(clip->sampleRate()) / rate_ : 1.0;
    music->loop = loop;
    music->volume = std::clamp(volume, 0.0f, 1.0f);
    music_[source] = std::move(music);
}

void AudioMixer::PauseMusic(const void* source, bool paused) {
    if (auto it = music_.find(source); it != music_.end()) it->second->target = paused ? 0.0 : 1.0;
}

void AudioMixer::StopMusic(const void* source) {
    auto it = music_.find(source);
    if (it == music_.end()) return;
    it->second->target = 0.0;
    leaving_.push_back(std::move(it->second));
    music_.erase(it);
}

int AudioMixer::PickTake(const AudioClip& clip) {
    const int takes = static_cast<int>(clip.takes().size());
    if (takes <= 1) return 0;
    takeState_ ^= takeState_ << 13;
    takeState_ ^= takeState_ >> 17;
    takeState_ ^= takeState_ << 5;
    // Any take but the last one played: one of the others, evenly.
    int& last = lastTake_[&clip];
    const int pick = static_cast<int>(takeState_ % static_cast<std::uint32_t>(takes - 1));
    last = pick >= last ? pick + 1 : pick;
    return last;
}

void AudioMixer::PlayOneShot(const AudioClipHandle& clip, float volume) {
    if (!clip || clip->silent() || clip->score()) return;
    if (oneShots_.size() >= static_cast<std::size_t>(kMaxOneShots)) oneShots_.erase(oneShots_.begin());
    OneShot shot;
    shot.clip = clip;
    shot.take = &clip->takes()[static_cast<std::size_t>(PickTake(*clip))];
    shot.step = clip->sampleRate() > 0 ? static_cast<double>(clip->sampleRate()) / rate_ : 1.0;
    shot.volume = std::clamp(volume, 0.0f, 1.0f);
    oneShots_.push_back(shot);
}

double AudioMixer::DuckTarget() const {
    float duck = 0.0f;
    for (const OneShot& shot : oneShots_) duck = std::max(duck, shot.clip->duckDb());
    return FromDb(-duck);
}

void AudioMixer::MixMusic(std::span<float> mix) {
    musicScratch_.assign(mix.size(), 0.0f);
    const double fadeStep = 1.0 / (kFadeSeconds * rate_);
    for (auto& [source, music] : music_) music->AddTo(musicScratch_, scratch_, fadeStep);
    for (auto& music : leaving_) music->AddTo(musicScratch_, scratch_, fadeStep);
    leaving_.erase(std::remove_if(leaving_.begin(), leaving_.end(), [](const auto& m) { return m->Held(); }),
                   leaving_.end());
    const double target = DuckTarget();
    const double ease = Smoothing(target < duckGain_ ? kDuckAttackSeconds : kDuckReleaseSeconds, rate_);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        duckGain_ += (target - duckGain_) * ease;
        mix[i] += static_cast<float>(musicScratch_[i] * duckGain_);
    }
}

void AudioMixer::MixOneShots(std::span<float> mix) {
    for (OneShot& shot : oneShots_) {
        const AudioClip::Samples& take = *shot.take;
        for (float& s : mix) {
            if (shot.position >= static_cast<double>(take.size())) break;
            s += SampleAt(take, shot.position) * shot.volume;
            shot.position += shot.step;
        }
    }
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                   [](const OneShot& s) { return s.position >= static_cast<double>(s.take->size()); }),
                    oneShots_.end());
}

void AudioMixer::Render(std::span<std::int16_t> out) {
    static const float kMaster = static_cast<float>(FromDb(kMasterGainDb));
    std::vector<float>& mix = chunk_;
    for (std::size_t frame = 0; frame < out.size() / 2;) {
        const std::size_t n = std::min(kChunk, out.size() / 2 - frame);
        mix.assign(n, 0.0f);
        MixMusic(mix);
        MixOneShots(mix);
        for (std::size_t i = 0; i < n; ++i) {
            const float y = limiter_->Process(mix[i] * kMaster);
            const auto v = static_cast<std::int16_t>(std::clamp(std::lround(y * 32767.0f), -32767L, 32767L));
            out[2 * (frame + i)] = v;
            out[2 * (frame + i) + 1] = v;
        }
        frame += n;
    }
}
