#pragma once
// "NEW RECORD!" under the clear banner when the clear under way beat the level's record (or
// was its first): it pops in 2.4 s into the clear, after the fanfare, with the chime, sways
// gently, and goes when the clear ends. Drawn on the clear banner's canvas, below the wipe.

#include "game/flow/AbstractBehaviour.h"

class RecordFlourishBehaviour : public AbstractBehaviour {
public:
    static constexpr float _DELAY = 2.4f;  // seconds of game time after entering CLEAR

    GameObject* label = nullptr;  // inactive while not shown
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override { return {{"label", label}}; }

    void Start() override;
    void Update() override;

    bool IsShown() const { return _shown; }
    // The label's scale `elapsed` seconds after it starts to pop in.
    static float ScaleAt(float elapsed);

private:
    void _Show(bool on);

    bool _inClear = false;
    bool _shown = false;
    float _clearTime = 0.0f;
};
