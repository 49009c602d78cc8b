#pragma once
// What the sound manager asks of the scene's sound object: play an effect now or later,
// pause the music, apply the music setting. The scene's sound behaviour implements it and
// registers itself with SoundManager::Sound.

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;

    // delay 0: now; delay > 0: after that many seconds of game time; delay < 0: nothing.
    virtual void PlaySe(int id, float delay) = 0;
    // true pauses the music, false resumes it where it stopped.
    virtual void PauseBgm(bool f) = 0;
    // The player's music setting, applied at once.
    virtual void MusicOn(bool on) = 0;
};
