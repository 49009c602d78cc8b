#pragma once
// The sound-effect player: the effect table and its per-effect minimum interval.
// Every effect is an overlapping one-shot on one audio source.

#include <array>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class AudioSource;

class SeList : public Behaviour {
public:
    // The effect table, one row per effect: ROW(number, volume, interval). The number names
    // the clip (Sounds/se_NNN) and the id (ID_NNN, the row's index); the interval is the
    // seconds that must pass (strictly) between two plays. The scene's loader and the player
    // both read it, so an effect is added with one row.
#define DEPTHRUN_SE_TABLE(ROW) \
    ROW(001, 0.2f, 0.2f)       \
    ROW(002, 0.2f, 0.2f)       \
    ROW(003, 0.2f, 0.5f)       \
    ROW(005, 0.2f, 0.5f)       \
    ROW(006, 1.0f, 0.5f)       \
    ROW(010, 1.0f, 2.0f)       \
    ROW(011, 1.0f, 2.0f)       \
    ROW(015, 1.0f, 2.0f)       \
    ROW(016, 1.0f, 2.0f)       \
    ROW(020, 1.0f, 0.01f)      \
    ROW(025, 0.2f, 10.0f)      \
    ROW(030, 1.0f, 0.01f)      \
    ROW(031, 1.0f, 0.01f)      \
    ROW(035, 1.0f, 0.5f)

    // Effect identifiers: the index into the table (names carry the clip numbers).
#define DEPTHRUN_SE_ID(number, volume, interval) ID_##number,
    enum : int { DEPTHRUN_SE_TABLE(DEPTHRUN_SE_ID) kCount };
#undef DEPTHRUN_SE_ID

    // One row of the table as the loader and the player read it.
    struct Row {
        const char* clip;  // resource path of the clip
        float volume;
        float interval;
    };
#define DEPTHRUN_SE_ROW(number, volume, interval) Row{"Sounds/se_" #number, volume, interval},
    static constexpr std::array<Row, kCount> kTable = {{DEPTHRUN_SE_TABLE(DEPTHRUN_SE_ROW)}};
#undef DEPTHRUN_SE_ROW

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
    Wire<AudioSource> audioSource{this, "audioSource"};
    // The clips, in the table's order (the scene loads kTable[i].clip into clips[i]).
    std::array<AudioClipHandle, kCount> clips;

    // Builds the table, every last play set to now.
    void Awake() override;
    // Plays effect `id` now if its interval allows and the player has the effects on; an id
    // outside the table logs an error.
    void PlayOneShot(int id);
    const SeData& Entry(int id) const { return _list[static_cast<std::size_t>(id)]; }

private:
    std::array<SeData, kCount> _list;
};
