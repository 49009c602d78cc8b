#pragma once
// The game's sounds by resource path: each text sound file becomes a clip once and is then
// shared (format in SynthParser.h). Effects are rendered, every take, at the rate of the
// current audio device (Synth::kDefaultRate without one), so that nothing is converted when
// they play, and not at once: a slice each frame (RenderSome), so that loading a scene does
// not pay for them. Music keeps its score, which the mixer synthesises as it plays.

#include <string>

#include "engine/audio/AudioClip.h"

class SoundBank {
public:
    // The clip for a resource path without extension ("Sounds/se_002"): the effect
    // Sounds/se_002.sfx or, when there is none, the music loop Sounds/se_002.music. The clip
    // is named after the file ("se_002") and cached by path under the current resource root
    // and by rate.
    // A missing or faulty file logs one error naming the file (and the line) and gives a
    // silent clip (no samples), so that the game goes on. Never null.
    static AudioClipHandle Load(const std::string& path);
    // Forgets every cached clip.
    static void Clear();
    // Renders about `samples` voice samples of the effects loaded and not yet rendered, the
    // oldest first (the frame loop calls it once a frame); true when none is left. An effect
    // that is played before its turn is rendered whole when it is played.
    static bool RenderSome(std::size_t samples);
    // Voice samples a frame renders: about a third of a millisecond here, a few at 4× CPU in a browser.
    static constexpr std::size_t kSamplesPerFrame = 16000;
};
