#pragma once
// The shared body of the two spinning bursts of a level clear: pop in from nothing to the
// show size over the show time with an easing, spin about the world z axis while active,
// and vanish in one frame when hidden.

#include "engine/core/Math.h"
#include "game/view/AbstractEffectBehaviour.h"

class SpinningBurstBehaviour : public AbstractEffectBehaviour {
public:
    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;

protected:
    struct Tuning {
        float showTime;        // seconds
        Vec3 showSize;         // local scale when fully shown
        Vec3 hideSize;         // local scale when hidden
        float degreesPerSecond;
        float (*ease)(float);  // of the pop-in progress 0..1
    };
    explicit SpinningBurstBehaviour(Tuning tuning) : _tuning(tuning) {}
    void _UpdateShow() override;
    void _UpdateHide() override;

private:
    Tuning _tuning;
    float _startTime = 0.0f;
};
