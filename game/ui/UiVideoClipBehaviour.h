#pragma once
// Shows a video player's picture on a texture image once the clip is prepared; until then
// the image is fully transparent.

#include "engine/core/Behaviour.h"

class RawImage;
class VideoPlayer;

class UiVideoClipBehaviour : public Behaviour {
public:
    void Awake() override;
    void Update() override;

private:
    RawImage* _image = nullptr;
    VideoPlayer* _video = nullptr;
};
