#include "tools/audio/SoundTable.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/audio/SoundBank.h"
#include "engine/core/Resources.h"
#include "game/services/SeList.h"
#include "tools/audio/ClipMeter.h"
#include "tools/audio/PeakMeter.h"

namespace {

const SeList::Row* TableRow(const std::string& clip) {
    for (const auto& row : SeList::kTable) {
        if (clip == row.clip) return &row;
    }
    return nullptr;
}

SoundRow MeasureOne(const std::string& name) {
    SoundRow row;
    row.name = name;
    const std::string path = "Sounds/" + name;
    if (const auto* entry = TableRow(path)) {
        row.inTable = true;
        row.volume = entry->volume;
    }
    const AudioClipHandle clip = SoundBank::Load(path);
    AudioBuffer sound;
    sound.sampleRate = clip->sampleRate() > 0 ? clip->sampleRate() : 48000;
    std::vector<float> mono(clip->samples().size());
    std::transform(clip->samples().begin(), clip->samples().end(), mono.begin(),
                   [&](std::int16_t s) { return static_cast<float>(s / 32768.0 * row.volume); });
    sound.channels = {mono, mono};  // centred: the same on both channels
    row.seconds = sound.seconds();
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
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(resources / "Sounds", error)) {
        if (entry.path().extension() == ".sfx") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    Resources::SetRoot(resources);
    std::vector<SoundRow> rows;
    for (const auto& name : names) rows.push_back(MeasureOne(name));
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
