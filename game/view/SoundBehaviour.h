#pragma once
// The main scene's sound object: registers with SoundManager at creation, starts the music
// before its first frame, asks now and then for the ambient effect, and plays effects now
// or after a delay of game time.

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"
#include "game/services/SoundPlayer.h"

class BgmList;
class SeList;

class SoundBehaviour : public Behaviour, public SoundPlayer {
public:
    Wire<BgmList> bgm{this, "bgm"};
    Wire<SeList> se{this, "se"};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // delay 0: now; delay > 0: after that many seconds of game time; delay < 0: nothing.
    void PlaySe(int id, float delay) override;
    void PauseBgm(bool f) override;
    // The player's music setting, applied at once (BgmList::MusicOn).
    void MusicOn(bool on) override;
};
