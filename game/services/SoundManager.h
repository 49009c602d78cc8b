#pragma once
// The process-wide gateway to sound: forwards effect and music requests to the sound
// behaviour of the running scene (as its SoundPlayer), and logs "Sound is null." when there
// is none.

class SoundPlayer;

class SoundManager {
public:
    static SoundManager& Instance();

    // Registration by the scene's sound behaviour.
    void Sound(SoundPlayer* sound) { _sound = sound; }
    // Called when that behaviour is destroyed: the manager then reports it as absent.
    void Forget(const SoundPlayer* sound);

    void PlaySe(int id, float delay);
    void PauseBgm(bool f);
    // The player's music setting, applied at once (the setting itself is SaveManager's).
    void MusicOn(bool on);

private:
    SoundManager() = default;
    bool _IsSound();

    SoundPlayer* _sound = nullptr;
};
