#pragma once
// Plays a clip of pictures at a frame rate on game time into one texture, for an image that
// shows it: a sprite-sheet sequence (frames intro_0, intro_1, ... of "Sprites/intro") or
// pictures handed over in code. Advanced once per frame by the scene's AnimationSystem
// while its object is active.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

class VideoPlayer : public Component {
public:
    ~VideoPlayer() override;

    float frameRate = 10.0f;   // pictures per second of game time
    bool isLooping = true;     // else it holds the last picture and stops
    bool playOnAwake = true;   // prepares and plays when first updated while active

    // The clip: frames `sequence`_0, _1, ... of the sprite sheet at `sheetPath`. Drops what
    // an earlier clip prepared.
    void SetClip(std::string sheetPath, std::string sequence);
    // The clip as pictures (kept by the player).
    void SetClip(std::vector<Image> pictures);

    // Decodes the clip into pictures and makes the output texture, at once. A clip without
    // pictures logs one error and stays unprepared.
    void Prepare();
    bool isPrepared() const { return prepared_; }
    // Plays from where it stands, preparing first when needed.
    void Play();
    void Pause();
    // Stops and goes back to the first picture.
    void Stop();
    bool isPlaying() const { return playing_; }
    // The picture showing (from 0) and the seconds of game time played.
    int frame() const { return frame_; }
    double time() const { return time_; }
    // The current output picture (shared; nullptr until prepared). Its pixels are replaced as
    // the pictures advance, which raises its version().
    const TextureHandle& texture() const { return texture_; }

    // AnimationSystem: moves the clip on by `seconds` of game time.
    void Advance(float seconds);

private:
    void AttachedToScene() override;
    void DetachFromScene() override;
    void Unregister();
    void ResetPreparation();
    bool Decode();
    void Show(int frame);

    std::string sheetPath_;
    std::string sequence_;
    std::vector<Image> given_;     // pictures handed over in code
    std::vector<Image> pictures_;  // the decoded clip
    TextureHandle texture_;
    bool prepared_ = false;
    bool failed_ = false;          // preparing failed; not retried until the clip changes
    bool playing_ = false;
    bool awoken_ = false;
    long long playFrame_ = -1;     // the frame of Play(): its time passed before the start
    double time_ = 0.0;
    int frame_ = 0;
    bool registered_ = false;
};
