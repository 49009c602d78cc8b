#include "engine/audio/SoundBank.h"

#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/audio/Synth.h"
#include "engine/audio/SynthParser.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

std::unordered_map<std::string, AudioClipHandle>& Cache() { return EngineContext::Current().sounds; }

std::string FileName(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Renders the text of `file`; on a fault logs it and gives nothing.
std::optional<std::vector<std::int16_t>> Render(const std::string& text, bool music, int& rate,
                                                const std::filesystem::path& file) {
    std::string error;
    std::vector<float> mix;
    if (music) {
        const auto parsed = SynthParser::ParseMusic(text, error);
        if (parsed) {
            rate = parsed->rate;
            mix = Synth::Render(*parsed);
        }
    } else {
        const auto parsed = SynthParser::ParseSound(text, error);
        if (parsed) {
            rate = parsed->rate;
            mix = Synth::Render(*parsed);
        }
    }
    if (!error.empty()) {
        Log::Error("Sound file " + file.string() + ": " + error + "; it stays silent.");
        return std::nullopt;
    }
    return Synth::ToPcm(mix);
}

}  // namespace

AudioClipHandle SoundBank::Load(const std::string& path) {
    const std::string key = (Resources::Root() / path).string();
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const std::string name = FileName(path);
    int rate = 44100;
    std::vector<std::int16_t> samples;
    bool music = false;
    std::string whyNot;
    std::optional<std::string> text = Resources::LoadText(path + ".sfx", &whyNot);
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
        const std::filesystem::path file = Resources::ResolveText(path + (music ? ".music" : ".sfx"));
        if (auto rendered = Render(*text, music, rate, file)) samples = std::move(*rendered);
    }
    AudioClipHandle clip = std::make_shared<const AudioClip>(name, rate, std::move(samples));
    cache.emplace(key, clip);
    return clip;
}

void SoundBank::Clear() { Cache().clear(); }
