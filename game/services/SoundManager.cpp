/*
 * Passes sound requests on to the registered player, or logs an error and drops them when there is
 * none.
 */
#include "game/services/SoundManager.h"

#include "engine/core/Log.h"
#include "game/services/GameServices.h"
#include "game/services/SoundPlayer.h"

SoundManager& SoundManager::Instance() {
    return GameServices::Current().sound.GetOrMake([] { return new SoundManager(); });
}

void SoundManager::Forget(const SoundPlayer* sound) {
    // Compared first, so that an old player destroyed after a new one has registered does not
    // remove the new one.
    if (_sound == sound) _sound = nullptr;
}

bool SoundManager::_IsSound() {
    if (_sound) return true;
    Log::Error("Sound is null.");
    return false;
}

void SoundManager::PlaySe(int id, float delay) {
    if (_IsSound()) _sound->PlaySe(id, delay);
}

void SoundManager::MusicOn(bool on) {
    if (_IsSound()) _sound->MusicOn(on);
}

void SoundManager::PauseBgm(bool f) {
    if (_IsSound()) _sound->PauseBgm(f);
}
