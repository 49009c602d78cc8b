/*
 * Combines two independent conditions, the saved music setting and the game's pause, on one
 * source.
 */
#include "game/view/BgmList.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Trace.h"
#include "game/services/SaveManager.h"

void BgmList::PlayMusic() {
    audioSource->clip = bgm_001;
    if (!SaveManager::Instance().IsMusicOn()) return;
    audioSource->Play();
    // Started and then paused at once, so that a later UnPause has a track to resume.
    if (_paused) audioSource->Pause();
}

void BgmList::MusicOn(bool on) {
    if (!on) {
        audioSource->Stop();
    } else if (!audioSource->isPlaying() && !audioSource->isPaused()) {
        // PlayMusic reads the saved setting again, so it must already be on.
        PlayMusic();
    }
}

void BgmList::Pause(bool f) {
    _paused = f;
    if (f) {
        audioSource->Pause();
    } else {
        audioSource->UnPause();
    }
    if (Trace::Enabled()) Trace::Emit("bgm", {{"paused", f}});
}
