#pragma once
// A circling object of the continue effect: pops in over 0.8 s and runs round `centerPos`
// on game time, on the same side on screen when a parent is mirrored.

#include "engine/core/Math.h"
#include "game/view/AbstractEffectBehaviour.h"

class Effect03Behaviour : public AbstractEffectBehaviour {
public:
    static constexpr float _SHOW_TIME = 0.8f;

    Vec2 centerPos;      // centre of the path, parent's local units
    float radius = 1.0f;
    float speed = 2.0f;  // radians per second of game time
    float scale = 1.0f;  // local x and y scale when fully shown

    void Awake() override;
    void Update() override;
    void Show() override;
    void Hide() override;

protected:
    void _UpdateShow() override;
    void _UpdateHide() override;

private:
    Vec3 _show_size;
    Vec3 _hide_size;
    float _startTime = 0.0f;
};
