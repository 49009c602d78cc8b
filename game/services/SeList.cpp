/*
 * Plays sound effects from a fixed table and drops a request that follows the same effect's last
 * play too closely. Awake must run first, after the clips are set, because it copies them into the
 * table.
 */
#include "game/services/SeList.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

void SeList::Awake() {
    // Counting from now also holds back the first play: se_025 stays silent for its first 10
    // seconds.
    const double now = Time::Now();
    // Rows must keep the order of the ID_ constants, which index them: ID_025 is 10, the eleventh
    // row.
    _list = {{
        {se_001, 0.2f, 0.2f, now},
        {se_002, 0.2f, 0.2f, now},
        {se_003, 0.2f, 0.5f, now},
        {se_005, 0.2f, 0.5f, now},
        {se_006, 1.0f, 0.5f, now},
        {se_010, 1.0f, 2.0f, now},
        {se_011, 1.0f, 2.0f, now},
        {se_015, 1.0f, 2.0f, now},
        {se_016, 1.0f, 2.0f, now},
        {se_020, 1.0f, 0.01f, now},
        {se_025, 0.2f, 10.0f, now},
        {se_030, 1.0f, 0.01f, now},
        {se_031, 1.0f, 0.01f, now},
        {se_035, 1.0f, 0.5f, now},
    }};
}

void SeList::PlayOneShot(int id) {
    if (id < 0 || id >= kCount) {
        Log::Error("ID not allowed." + std::to_string(id));
        return;
    }
    SeData& entry = _list[static_cast<std::size_t>(id)];
    const double now = Time::Now();
    // The interval is a 32-bit float; compare in that precision, as the table states it.
    if (!(static_cast<float>(now - entry.lastTime) > entry.interval)) return;
    // Refused requests do not reach this line, so repeated asking never extends the wait.
    entry.lastTime = now;
    if (audioSource) audioSource->PlayOneShot(entry.audioClip, entry.volume);
    if (Trace::Enabled()) Trace::Emit("se", {{"id", id}});
}
