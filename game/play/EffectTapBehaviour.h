#pragma once
// The ripple left by a press outside play: doubles in size and fades out within 0.15 s, then
// removes itself, so nothing of it is left once the finger is at rest. On a button it frames
// the button instead: a rounded outline just outside its rectangle that grows a little. With
// reduced motion (the player's setting) neither grows; they only fade.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Wire.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

class EffectTapBehaviour : public Behaviour {
public:
    Wire<GameObject, RectTransform, UiImage> e04{this, "e04"};  // the part that is scaled and fades
    static constexpr float _lifeTime = 0.15f;
    // A framing ring lies this far outside the button and grows by as much again, canvas units.
    static constexpr float _FRAME_MARGIN = 6.0f;

    // Before its first frame: frame a button of `canvasSize` (canvas units) centred on the
    // ripple, instead of a ring under the finger.
    void FrameRect(Vec2 canvasSize);
    bool IsFraming() const { return _framed; }

    void Start() override;
    void Update() override;

private:
    float _t = 0.0f;
    Vec3 _startSize{1, 1, 1};
    Vec3 _endSize{2, 2, 1};
    float _startAlpha = 1.0f;  // the part's opacity as built
    bool _framed = false;
};
