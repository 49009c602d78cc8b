#pragma once
// Emits, moves and draws many small sprites (or squares): bursts and steady streams for
// effects. Simulated once per frame on game time by the scene's AnimationSystem while its
// object is active; drawn by the RenderWorld like a sprite at its object's world z, culled by
// the rectangle its live particles cover. Storage is fixed when the settings are given.

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSettings.h"
#include "engine/render/WorldDrawable.h"

class ParticleSystem : public Component, public WorldDrawable {
public:
    struct Particle {
        Vec2 position;  // world units: world position, or offset from the emitter (local space)
        Vec2 velocity;  // world units per second
        float age = 0.0f;       // seconds of game time since emitted
        float lifetime = 1.0f;  // seconds of game time it lives
    };

    explicit ParticleSystem(ParticleSettings settings = {});
    ~ParticleSystem() override;

    const ParticleSettings& settings() const { return settings_; }
    // Replaces the settings: live particles are cleared and storage is sized anew.
    void settings(ParticleSettings settings);

    // Starts emitting from the start of a cycle; does nothing while already playing.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    // Removes every live particle (emission goes on if playing).
    void Clear();
    // Emitting: from Play() until Stop() or the end of a cycle that does not loop.
    bool isPlaying() const { return emitting_; }
    int particleCount() const { return count_; }
    std::span<const Particle> particles() const { return {particles_.data(), static_cast<std::size_t>(count_)}; }
    // A particle's world position, colour and size (world units across) now.
    Vec2 WorldPositionOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    // AnimationSystem: ages and moves the particles by `seconds` of game time, then emits.
    void Simulate(float seconds);

    RectF WorldBounds() const override;
    float DrawZ() const override;
    int DrawLayer() const override { return settings_.layer; }
    bool IsVisible() const override;
    void DrawWorld(RenderDevice& device, const Camera& camera, Vec2 screen) const override;

private:
    void AttachedToScene() override;
    void HierarchyActiveChanged(bool active) override;
    void DetachFromScene() override;
    void Unregister();
    void Move(float seconds);
    void Emit(float seconds);
    void FireBursts(double after, double upTo);
    void Spawn(int count);
    void UpdateBounds();
    Vec2 EmitterPosition() const;

    ParticleSettings settings_;
    std::vector<Particle> particles_;  // maxParticles entries; the first count_ are alive
    int count_ = 0;
    bool emitting_ = false;
    bool startPending_ = false;  // the bursts at the start of the cycle have not fired yet
    bool awoken_ = false;
    long long playFrame_ = -1;   // the frame of Play(): its time passed before the start
    double cycleTime_ = 0.0;     // seconds into the current emission cycle
    double rateCarry_ = 0.0;     // fraction of a particle owed by the steady rate
    RectF bounds_;               // covers the live particles, in their own space
    bool registered_ = false;
};
