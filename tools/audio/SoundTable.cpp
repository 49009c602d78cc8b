/*
 * Finds the effect and music files of a resource folder, renders each alone through the game's
 * mixer and measures that output rather than the file's own samples. Measure sets the resource
 * root and then handles the names one by one: pick the volume, load, render, meter with and
 * without the phone filter. Print only formats the finished rows.
 */
#include "tools/audio/SoundTable.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Resources.h"
#include "game/view/BgmList.h"
#include "game/view/SeList.h"
#include "tools/audio/ClipMeter.h"
#include "tools/audio/PeakMeter.h"

namespace {

// `clip` is the full "Sounds/..." path, as the table stores it; null means that the table has no
// such row.
const SeList::Row* TableRow(const std::string& clip) {
    for (const auto& row : SeList::kTable) {
        if (clip == row.clip) return &row;
    }
    return nullptr;
}

// What the game's mixer makes of `clip` alone at `volume` (its master gain and limiter
// included), over `seconds` and the limiter's short delay.
AudioBuffer ThroughTheMixer(const AudioClipHandle& clip, double volume, double seconds, bool music = false) {
    // A new mixer for each clip, so no gain reduction or tail of the previous one carries over.
    AudioMixer mixer(Synth::kDefaultRate);
    const int source = 0;
    if (music) {
        mixer.PlayMusic(&source, clip, true, static_cast<float>(volume));
    } else {
        mixer.PlayOneShot(clip, static_cast<float>(volume));
    }
    // Two interleaved values per frame: 1 s at 48000 Hz makes 48480 frames, 96960 values.
    std::vector<std::int16_t> out(2 * static_cast<std::size_t>((seconds + 0.01) * mixer.rate()));
    mixer.Render(out);
    AudioBuffer sound;
    sound.sampleRate = mixer.rate();
    sound.channels.assign(2, std::vector<float>(out.size() / 2));
    for (std::size_t i = 0; i < out.size() / 2; ++i) {
        sound.channels[0][i] = out[2 * i] / 32768.0f;
        sound.channels[1][i] = out[2 * i + 1] / 32768.0f;
    }
    return sound;
}

SoundRow MeasureOne(const std::string& name, bool music) {
    SoundRow row;
    row.name = name;
    const std::string path = "Sounds/" + name;
    // A table row wins over the music volume; a clip with neither keeps volume 1 and is marked
    // when printed.
    if (const auto* entry = TableRow(path)) {
        row.inTable = true;
        row.volume = entry->volume;
    } else if (music) {
        row.inTable = true;
        row.volume = BgmList::kSourceVolume;
    }
    const AudioClipHandle clip = SoundBank::Load(path);
    row.seconds = clip->length();
    const AudioBuffer sound = ThroughTheMixer(clip, row.volume, row.seconds, music);
    const std::vector<float>& mono = sound.channels[0];
    // The power of both channels is added, so a clip that plays equally in both reads about 3 LU
    // above either channel alone.
    const ClipReport flat = ClipMeter::Measure(sound, false, SoundTable::kWindowSeconds);
    const ClipReport phone = ClipMeter::Measure(sound, true, SoundTable::kWindowSeconds);
    row.loudness = flat.loudness;
    row.loudest = flat.loudestWindow;
    row.phoneLoudness = phone.loudness;
    row.phoneLoudest = phone.loudestWindow;
    row.truePeak = PeakMeter::Decibels(PeakMeter::TruePeak(mono));
    return row;
}

}  // namespace

std::vector<SoundRow> SoundTable::Measure(const std::filesystem::path& resources) {
    std::vector<std::pair<std::string, bool>> names;  // and whether it is music
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty iteration instead of an
    // exception.
    for (const auto& entry : std::filesystem::directory_iterator(resources / "Sounds", error)) {
        const auto extension = entry.path().extension();
        if (extension == ".sfx" || extension == ".music") names.emplace_back(entry.path().stem().string(), extension == ".music");
    }
    // Directory order is unspecified, so sorting keeps the table stable; for equal names the
    // effect comes before the music.
    std::sort(names.begin(), names.end());
    // Has to precede MeasureOne, which loads by a path relative to this root.
    Resources::SetRoot(resources);
    std::vector<SoundRow> rows;
    for (const auto& [name, music] : names) rows.push_back(MeasureOne(name, music));
    return rows;
}

void SoundTable::Print(const std::vector<SoundRow>& rows) {
    std::printf("| sound | volume | length (s) | loudness (LUFS) | loudest 120 ms (LUFS) | phone loudness (LUFS) "
                "| phone loudest 120 ms (LUFS) | true peak (dBTP) |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    for (const auto& r : rows) {
        std::printf("| %s | %.2f%s | %.3f | %.1f | %.1f | %.1f | %.1f | %.1f |\n", r.name.c_str(), r.volume,
                    r.inTable ? "" : " (not in the table)", r.seconds, r.loudness, r.loudest, r.phoneLoudness,
                    r.phoneLoudest, r.truePeak);
    }
}
