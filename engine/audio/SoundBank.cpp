/*
 * Finds the text file behind a sound path, has it parsed and wraps the result in a clip that later
 * loads share. The cache and the queue of effects still to render both live in the current
 * EngineContext. Load fills them, RenderSome works the queue off from the front, and Clear empties
 * both. A load that fails ends in a cached silent clip.
 */
#include "engine/audio/SoundBank.h"

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/audio/SynthParser.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

// Fetched anew at each call, so a change of the current context changes the cache too.
std::unordered_map<std::string, AudioClipHandle>& Cache() { return EngineContext::Current().sounds; }

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The clip that the text of the resource `file` describes, rendered at `rate`; on a fault
// logs it and gives nothing.
AudioClipHandle Render(const std::string& name, const std::string& text, bool music, int rate,
                       const std::string& file) {
    std::string error;
    AudioClipHandle clip;
    if (music) {
        if (auto parsed = SynthParser::ParseMusic(text, error)) {
            // Takes the place of the file's own rate; times are written in seconds and beats, so
            // the length heard stays the same.
            parsed->rate = rate;
            clip = std::make_shared<const AudioClip>(name, std::make_shared<const Synth::Music>(std::move(*parsed)));
        }
    } else if (auto parsed = SynthParser::ParseSound(text, error)) {
        parsed->rate = rate;
        // Read before the next line moves the sound out of `parsed`.
        const auto duck = static_cast<float>(parsed->duck);
        clip = std::make_shared<const AudioClip>(name, rate, std::make_unique<EffectRender>(std::move(*parsed)), duck);
        EngineContext::Current().soundsToRender.push_back(clip);
    }
    if (!error.empty()) {
        Log::Error("Sound file " + Resources::ResolveText(file).string() + ": " + error + "; it stays silent.");
    }
    return clip;
}

// The rate clips are rendered at: the device's, so that nothing is converted when it plays.
int DeviceRate() {
    const AudioDevice* device = AudioDevice::Current();
    return device ? device->SampleRate() : Synth::kDefaultRate;
}

}  // namespace

AudioClipHandle SoundBank::Load(const std::string& path) {
    const int rate = DeviceRate();
    // The rate is part of the key, as in "data/Sounds/se_002@48000", so a device with another rate
    // gets clips of its own.
    const std::string key = (Resources::Root() / path).string() + "@" + std::to_string(rate);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const std::string name = FileName(path);
    AudioClipHandle clip;
    bool music = false;
    std::string whyNot;
    std::optional<std::string> text = Resources::LoadText(path + ".sfx", &whyNot);
    // Only a missing .sfx leads on to .music; one that exists but fails to load is reported under
    // its own name.
    if (!text && whyNot == Resources::kMissing) {
        text = Resources::LoadText(path + ".music", &whyNot);
        music = true;
    }
    if (!text && whyNot == Resources::kMissing) {
        const std::filesystem::path file = Resources::Root() / path;
        Log::Error("Sound " + path + ": there is no " + file.string() + ".sfx or .music; it stays silent.");
    } else if (!text) {
        const std::filesystem::path file = Resources::ResolveText(path + (music ? ".music" : ".sfx"));
        Log::Error("Sound " + file.string() + ": " + whyNot + "; it stays silent.");
    } else {
        clip = Render(name, *text, music, rate, path + (music ? ".music" : ".sfx"));
    }
    // The silent clip is cached like a good one, so a faulty file is read and logged once and not
    // at each Load.
    if (!clip) clip = std::make_shared<const AudioClip>(name, rate, AudioClip::Samples{});
    cache.emplace(key, clip);
    return clip;
}

void SoundBank::Clear() {
    Cache().clear();
    EngineContext::Current().soundsToRender.clear();
}

bool SoundBank::RenderSome(std::size_t samples) {
    auto& queue = EngineContext::Current().soundsToRender;
    // Clips played (and so rendered) meanwhile, or that this slice finishes, leave the queue.
    while (!queue.empty() && queue.front()->Ready()) queue.pop_front();
    // One clip at most gets a slice per call; what it leaves of `samples` is not passed to the
    // next.
    if (!queue.empty() && queue.front()->RenderSome(samples)) queue.pop_front();
    return queue.empty();
}
