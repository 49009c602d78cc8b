#pragma once
// The on-screen stick shown during play: its knob slides sideways with the finger. It rests
// faint (an outline of a track, its two directions and the knob's ring) and shows in full
// while a finger is down, so at rest it reads as a control, not as part of the stage.

#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class Graphic;
class RectTransform;

class ControllerUiBehaviour : public Behaviour {
public:
    Wire<RectTransform> topSp{this, "topSp"};  // the knob

    // The share of its built opacity that the stick keeps while no finger is down.
    static constexpr float _REST_ALPHA = 0.3f;

    // px in [-1, 1]: the knob's anchored x becomes px × 80 canvas units.
    void SetTopSpPos(float px);
    // Held (a finger is down): the graphics under the stick at their built opacity; else at
    // _REST_ALPHA of it.
    void SetHeld(bool held);
    bool IsHeld() const { return _held; }

private:
    void _CollectGraphics(GameObject& o);

    std::vector<std::pair<Graphic*, float>> _graphics;  // each with its built opacity
    bool _collected = false;
    bool _held = true;
};
