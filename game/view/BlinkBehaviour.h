#pragma once
// Makes its object's sprite pulse: opacity = blink_base + sin(game time × blink_speed) × blink_range.

#include "engine/core/Behaviour.h"
#include "engine/render/Color.h"

class BlinkBehaviour : public Behaviour {
public:
    float blink_speed = 10.0f;  // radians per second of game time
    float blink_base = 0.5f;    // mean opacity
    float blink_range = 0.5f;   // amplitude of the swing

    void Update() override;
    // Full opacity again; the pulse goes on unless the behaviour is also disabled.
    virtual void StopBlink();

protected:
    float _BlinkAlpha() const;
    virtual Color _GetColor() const;
    virtual void _SetColor(Color color);
};
