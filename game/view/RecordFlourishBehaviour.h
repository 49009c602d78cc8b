#pragma once
// "NEW RECORD!" under the clear banner when the clear under way beat the level's record (or
// was its first): it pops in 2.4 s into the clear, after the fanfare, with the chime, sways
// gently, and goes when the clear ends. Drawn on the clear banner's canvas, below the wipe.

#include "engine/core/Wire.h"
#include "game/view/ClearPopBehaviour.h"

class RecordFlourishBehaviour : public ClearPopBehaviour {
public:
    static constexpr float _DELAY = 2.4f;  // seconds of game time after entering CLEAR

    Wire<GameObject> label{this, "label"};  // inactive while not shown

    // The label's scale `elapsed` seconds after it starts to pop in.
    static float ScaleAt(float elapsed);

protected:
    GameObject* _Target() const override { return label; }
    float _Delay() const override { return _DELAY; }
    float _Scale(float elapsed) const override { return ScaleAt(elapsed); }
    bool _Wanted() const override;
    void _Popped() override;
};
