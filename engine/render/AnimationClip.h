#pragma once
// A sequence of sprite frames shown at a fixed rate: looping, or played once and then held on
// its last frame (optionally going on to another clip of the same controller).

#include <string>
#include <vector>

#include "engine/render/Sprite.h"

struct AnimationClip {
    std::string name;
    std::vector<SpriteHandle> frames;  // shared with the sprite sheet they come from
    float framesPerSecond = 10.0f;     // frames per second of game time
    bool loop = true;
    // For a play-once clip: the clip that follows when it has ended (empty: hold the last
    // frame). Such a clip is a one-off: changes of "state" wait until it has ended.
    std::string next;

    // The index of the frame shown `seconds` of game time after the clip started (0 when
    // the clip has no frames).
    int FrameIndexAt(double seconds) const;
    // The frame shown at that time, or nullptr when the clip has no frames.
    SpriteHandle FrameAt(double seconds) const;
    // Seconds of game time one pass through the frames takes.
    double Length() const;
    // A play-once clip has shown its last frame for its full duration.
    bool HasEndedAt(double seconds) const;
};
