#include "game/view/SeList.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "game/services/SaveManager.h"

void SeList::Awake() {
    const double now = Time::Now();
    for (std::size_t i = 0; i < kTable.size(); ++i) _list[i] = {clips[i], kTable[i].volume, kTable[i].interval, now};
}

void SeList::PlayOneShot(int id) {
    if (id < 0 || id >= kCount) {
        Log::Error("ID not allowed." + std::to_string(id));
        return;
    }
    if (!SaveManager::Instance().IsSoundOn()) return;  // the player turned the effects off
    SeData& entry = _list[static_cast<std::size_t>(id)];
    const double now = Time::Now();
    // The interval is a 32-bit float; compare in that precision, as the table states it.
    if (!(static_cast<float>(now - entry.lastTime) > entry.interval)) return;
    entry.lastTime = now;
    audioSource->PlayOneShot(entry.audioClip, entry.volume);
    if (Trace::Enabled()) Trace::Emit("se", {{"id", id}});
}
