#pragma once
// The game's sounds by resource path: each text sound file is rendered into a clip once and
// then shared (format in SynthParser.h).

#include <string>

#include "engine/audio/AudioClip.h"

class SoundBank {
public:
    // The clip for a resource path without extension ("Sounds/se_002"): the effect
    // Sounds/se_002.sfx or, when there is none, the music loop Sounds/se_002.music. The clip
    // is named after the file ("se_002") and cached by path under the current resource root.
    // A missing or faulty file logs one error naming the file (and the line) and gives a
    // silent clip (no samples), so that the game goes on. Never null.
    static AudioClipHandle Load(const std::string& path);
    // Forgets every cached clip.
    static void Clear();
};
