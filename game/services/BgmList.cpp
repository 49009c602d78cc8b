/*
 * Drives one audio source and traces each pause or resume call.
 */
#include "game/services/BgmList.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"

void BgmList::PlayMusic() {
    if (!audioSource) return;
    audioSource->clip = bgm_001;
    audioSource->Play();
}

void BgmList::Pause(bool f) {
    if (audioSource) {
        if (f) {
            audioSource->Pause();
        } else {
            audioSource->UnPause();
        }
    }
    // Emitted even without a source: the trace records the call.
    if (Trace::Enabled()) Trace::Emit("bgm", {{"paused", f}});
}
