/*
 * Sits between the sound manager and the two lists: it offers itself as the player in Awake,
 * withdraws in OnDestroy, and forwards music and effect requests.
 */
#include "game/view/SoundBehaviour.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/flow/Proc.h"
#include "game/services/SoundManager.h"
#include "game/view/BgmList.h"
#include "game/view/SeList.h"

void SoundBehaviour::Awake() { SoundManager::Instance().Sound(this); }

void SoundBehaviour::Start() {
    bgm->PlayMusic();
}

void SoundBehaviour::Update() {
    // On average one request every 10 s of game time; none while the game is paused.
    if (Random::Value() < Time::Delta() / 10.0f) PlaySe(SeList::ID_025, 0.0f);
}

void SoundBehaviour::OnDestroy() { SoundManager::Instance().Forget(this); }

void SoundBehaviour::PlaySe(int id, float delay) {
    if (delay == 0.0f) {
        se->PlayOneShot(id);
    } else if (delay > 0.0f) {
        // The effect list checks its interval and the player's setting when the delay has run, so
        // a delayed effect can still be dropped.
        StartRoutine(Proc::DELAY_METHID(delay, [this, id] { se->PlayOneShot(id); }));
    }
}

void SoundBehaviour::MusicOn(bool on) {
    bgm->MusicOn(on);
}

void SoundBehaviour::PauseBgm(bool f) {
    bgm->Pause(f);
}
