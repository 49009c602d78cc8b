#pragma once
// Shakes the object it sits on (the main camera) for a moment without taking over how it
// follows: after every other Update it moves the object by a small offset, and before the
// next frame's Updates (its Restore companion) it puts back the exact position it found, so
// that whatever places the camera always sees and sets its own position. The offset is a
// fixed pattern of game time, decaying to nothing, so a seeded run repeats exactly.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Wire.h"

class CameraShakeBehaviour : public Behaviour {
public:
    // Runs first in each frame's Updates and undoes the shake's offset.
    class Restore : public Behaviour {
    public:
        Wire<CameraShakeBehaviour> shake{this, "shake"};
        int ExecutionOrder() const override { return -100000; }
        void Update() override;
    };

    static constexpr float _SECONDS = 0.3f;
    static constexpr float _AMPLITUDE = 0.25f;  // world units at the start

    int ExecutionOrder() const override { return 100000; }
    void Update() override;
    void OnDisable() override { RestorePosition(); }

    // Starts (or starts again) a shake of `seconds` of game time; none with reduced motion.
    void Shake(float seconds = _SECONDS, float amplitude = _AMPLITUDE);
    bool IsShaking() const { return _left > 0.0f; }
    // The offset it applies at `elapsed` seconds into a shake of `seconds` (zero at the end).
    static Vec2 OffsetAt(float elapsed, float seconds, float amplitude);
    // Puts back the position found before the offset, if the object has not been moved since.
    void RestorePosition();

private:
    float _seconds = 0.0f;
    float _left = 0.0f;
    float _amplitude = 0.0f;
    bool _applied = false;
    Vec3 _base;
    Vec3 _shaken;
};
