#pragma once
// The sound-effect player: the 14-entry effect table and its per-effect minimum interval.
// Every effect is an overlapping one-shot on one audio source.

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

class AudioSource;

class SeList : public Behaviour {
public:
    // Effect identifiers: the index into the table (names carry the clip numbers).
    static constexpr int ID_001 = 0;
    static constexpr int ID_002 = 1;
    static constexpr int ID_003 = 2;
    static constexpr int ID_005 = 3;
    static constexpr int ID_006 = 4;
    static constexpr int ID_010 = 5;
    static constexpr int ID_011 = 6;
    static constexpr int ID_015 = 7;
    static constexpr int ID_016 = 8;
    static constexpr int ID_020 = 9;
    static constexpr int ID_025 = 10;
    static constexpr int ID_030 = 11;
    static constexpr int ID_031 = 12;
    static constexpr int ID_035 = 13;
    static constexpr int kCount = 14;

    class SeData {
    public:
        SeData() = default;
        SeData(AudioClipHandle clip, float vol, float minInterval, double last)
            : audioClip(std::move(clip)), volume(vol), interval(minInterval), lastTime(last) {}
        AudioClipHandle audioClip;
        float volume = 1.0f;
        float interval = 0.0f;  // seconds that must pass (strictly) between two plays
        double lastTime = 0.0;  // game time of the last play; the table's creation time at first
    };

    // Scene data.
    AudioSource* audioSource = nullptr;
    AudioClipHandle se_001, se_002, se_003, se_005, se_006, se_010, se_011, se_015, se_016, se_020, se_025, se_030,
        se_031, se_035;

    // Builds the table, every last play set to now.
    void Awake() override;
    // Plays effect `id` now if its interval allows; an id outside the table logs an error.
    void PlayOneShot(int id);
    const SeData& Entry(int id) const { return _list[static_cast<std::size_t>(id)]; }

private:
    std::array<SeData, kCount> _list;
};
