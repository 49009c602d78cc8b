#pragma once
// How a ParticleSystem emits, moves and draws its particles. The defaults make a small
// white puff: change the fields that matter and hand the struct to the ParticleSystem.

#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Sprite.h"

struct ParticleSettings {
    // A number of particles emitted at once, `time` seconds into each emission cycle.
    struct Burst {
        float time = 0.0f;
        int count = 10;
    };

    // Emission.
    float duration = 1.0f;       // seconds of game time of one emission cycle
    bool looping = true;         // start the next cycle when one ends (else stop emitting)
    bool playOnAwake = false;    // start playing when first updated while active
    float ratePerSecond = 10.0f; // particles emitted per second of game time, spread evenly
    std::vector<Burst> bursts;   // at most one of each per cycle
    int maxParticles = 100;      // storage is fixed at this size; more are not emitted

    // Each particle, drawn at random between min and max when it is emitted.
    float lifetimeMin = 1.0f;    // seconds of game time
    float lifetimeMax = 1.0f;
    float speedMin = 2.0f;       // world units per second
    float speedMax = 2.0f;
    float direction = 90.0f;     // degrees counter-clockwise from +x, turned with the emitter
    float spread = 30.0f;        // degrees: the width of the cone around `direction`
    float radius = 0.0f;         // world units: particles start anywhere within this circle

    // Over each particle's life (linear from emission to its end).
    float gravity = 0.0f;        // downward pull, world units per second² (negative lifts)
    float startSize = 0.5f;      // world units across (a sprite keeps its proportions)
    float endSize = 0.5f;
    Color startColor{1, 1, 1, 1};  // multiplies the sprite; the opacity fades too
    Color endColor{1, 1, 1, 0};

    // Drawing.
    SpriteHandle sprite;         // nullptr: a plain square
    bool worldSpace = true;      // particles stay where they were emitted when the emitter
                                 // moves (false: they move with it)
    int layer = 0;               // drawn by cameras whose culling mask has this bit
};
