/*
 * Caches both sibling components once, then polls the player every frame, so a clip that is no
 * longer prepared turns the image transparent again.
 */
#include "game/ui/UiVideoClipBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/render/VideoPlayer.h"
#include "engine/ui/RawImage.h"

void UiVideoClipBehaviour::Awake() {
    _image = gameObject().GetComponent<RawImage>();
    _video = gameObject().GetComponent<VideoPlayer>();
}

void UiVideoClipBehaviour::Update() {
    if (!_image) return;
    // Only the alpha is changed below, so the image's tint survives.
    Color c = _image->color;
    if (_video && _video->isPrepared()) {
        _image->texture = _video->texture();
        c.a = 1.0f;
    } else {
        c.a = 0.0f;
    }
    _image->color = c;
}
