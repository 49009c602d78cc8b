/*
 * Simulates and draws particles held in storage of fixed size, of which the first count_ entries
 * are alive. Each frame Simulate moves the existing particles, emits new ones and refreshes the
 * bounds, in that order, so that a particle is not aged in the frame of its birth. Emission runs
 * in cycles with bursts at set times and a steady rate whose fractions carry over. The RenderWorld
 * draws the system and the AnimationSystem gives it time, so it registers with both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SpriteSheet.h"

namespace {

constexpr double kTimeTolerance = 1e-6;  // emission times are sums of frame durations
constexpr float kAgeTolerance = 1e-5f;   // particle ages are float sums of frame durations
constexpr double kRateTolerance = 1e-4;  // a steady rate owes a whole particle a little early
constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
// Lower limit of a cycle: with a length of 0 a looping Emit would make steps of 0 and not end.
constexpr float kShortestDuration = 0.001f;
// Keeps the division of age by lifetime defined.
constexpr float kShortestLifetime = 0.001f;

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Height over width of the picture each particle shows.
float Aspect(const SpriteHandle& sprite) {
    return sprite && sprite->rect.w > 0 ? static_cast<float>(sprite->rect.h) / static_cast<float>(sprite->rect.w) : 1.0f;
}

}  // namespace

ParticleSystem::ParticleSystem(ParticleSettings settings) { this->settings(std::move(settings)); }

// Destroyed objects are not always detached first: leave the systems in any case.
ParticleSystem::~ParticleSystem() { Unregister(); }

void ParticleSystem::AttachedToScene() {
    Scene& scene = *gameObject().scene();
    scene.System<RenderWorld>().Add(*this, false, gameObject().activeInHierarchy());
    scene.System<AnimationSystem>().Add(*this);
    registered_ = true;
}

// An inactive emitter draws nothing (IsVisible), so the render world leaves it out meanwhile.
void ParticleSystem::HierarchyActiveChanged(bool active) {
    // Before attaching there is nothing to wake; AttachedToScene passes on the active state
    // itself.
    if (!registered_) return;
    if (auto* world = gameObject().scene()->FindSystem<RenderWorld>()) world->SetAwake(*this, active);
}

void ParticleSystem::DetachFromScene() { Unregister(); }

void ParticleSystem::Unregister() {
    if (!registered_) return;
    registered_ = false;
    Scene* scene = gameObject().scene();
    if (!scene) return;
    if (auto* world = scene->FindSystem<RenderWorld>()) world->Remove(*this);
    if (auto* system = scene->FindSystem<AnimationSystem>()) system->Remove(*this);
}

void ParticleSystem::settings(ParticleSettings settings) {
    settings_ = std::move(settings);
    // A negative count would turn into a huge size in the cast below.
    settings_.maxParticles = std::max(0, settings_.maxParticles);
    settings_.duration = std::max(kShortestDuration, settings_.duration);
    // The storage is sized here; Spawn and Move only reuse its entries.
    particles_.assign(static_cast<std::size_t>(settings_.maxParticles), Particle{});
    Clear();
}

void ParticleSystem::Play() {
    // Settles the playOnAwake question, so that a Play followed by Stop before the first update is
    // not started again by Simulate.
    awoken_ = true;
    if (emitting_) return;
    emitting_ = true;
    // Bursts at time 0 wait for the next Emit and so start from where the emitter is then.
    startPending_ = true;
    cycleTime_ = 0.0;
    rateCarry_ = 0.0;
    playFrame_ = Time::FrameCount();
}

// Only emission ends; living particles go on to the end of their lives.
void ParticleSystem::Stop() {
    emitting_ = false;
    startPending_ = false;
}

void ParticleSystem::Clear() {
    count_ = 0;
    UpdateBounds();
}

Vec2 ParticleSystem::EmitterPosition() const { return transform().position().xy(); }

Vec2 ParticleSystem::WorldPositionOf(const Particle& p) const {
    // Local positions are offsets from the emitter. Only its position is added, so turning it
    // later does not turn particles already emitted.
    return settings_.worldSpace ? p.position : p.position + EmitterPosition();
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color& a = settings_.startColor;
    const Color& b = settings_.endColor;
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Lerp(settings_.startSize, settings_.endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::Simulate(float seconds) {
    if (!awoken_) {
        awoken_ = true;
        if (settings_.playOnAwake) Play();
    }
    Move(seconds);
    Emit(seconds);
    UpdateBounds();
}

void ParticleSystem::Move(float seconds) {
    if (seconds <= 0.0f) return;
    // Survivors keep their order (oldest first, drawn first), so overlaps do not flicker.
    int kept = 0;
    for (int i = 0; i < count_; ++i) {
        Particle p = particles_[static_cast<std::size_t>(i)];
        p.age += seconds;
        // The tolerance keeps rounding in the summed age from granting an extra frame.
        if (p.age + kAgeTolerance >= p.lifetime) continue;
        // Velocity changes first and the position uses the new value: with gravity 10, a step of
        // 0.1 s and an upward speed of 2, the speed becomes 1 and the particle rises 0.1.
        p.velocity.y -= settings_.gravity * seconds;
        p.position = p.position + p.velocity * seconds;
        // kept never passes i, so no entry is overwritten before it has been read.
        particles_[static_cast<std::size_t>(kept++)] = p;
    }
    count_ = kept;
}

void ParticleSystem::Emit(float seconds) {
    if (!emitting_) return;
    if (startPending_) {
        startPending_ = false;
        // The interval excludes its lower end, so -1 is passed to let bursts at time 0 fire.
        FireBursts(-1.0, 0.0);
    }
    // The frame of Play() began before the start: its time does not count.
    double remaining = Time::FrameCount() == playFrame_ ? 0.0 : seconds;
    const double duration = settings_.duration;
    while (emitting_ && remaining > 0.0) {
        // A long frame is split at the cycle's end: with duration 1, 0.9 already passed and 0.3 s
        // to go, the steps are 0.1 and 0.2.
        const double step = std::min(remaining, duration - cycleTime_);
        FireBursts(cycleTime_, cycleTime_ + step);
        rateCarry_ += settings_.ratePerSecond * step;
        // At 10 per second a step of 0.25 s owes 2.5: two are emitted and 0.5 is carried. The
        // tolerance can leave the carry slightly below 0, which the next steps make up.
        const int due = static_cast<int>(std::floor(rateCarry_ + kRateTolerance));
        if (due > 0) {
            Spawn(due);
            // Deducted even when the storage was full, so no backlog builds up to burst out later.
            rateCarry_ -= due;
        }
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ + kTimeTolerance < duration) continue;
        if (!settings_.looping) {
            emitting_ = false;
            break;
        }
        cycleTime_ = 0.0;
        // rateCarry_ is not reset, so the steady rate runs evenly from one cycle into the next.
        FireBursts(-1.0, 0.0);
    }
}

// Fires the bursts whose time lies in (after, upTo] of the cycle; a time at or before 0 is 0.
void ParticleSystem::FireBursts(double after, double upTo) {
    for (const ParticleSettings::Burst& burst : settings_.bursts) {
        const double t = std::max(0.0, static_cast<double>(burst.time));
        // Both ends are shifted by the same tolerance, so a burst on the border of two steps fires
        // in exactly one of them.
        if (t > after + kTimeTolerance && t <= upTo + kTimeTolerance) Spawn(burst.count);
    }
}

void ParticleSystem::Spawn(int count) {
    if (count <= 0 || count_ >= settings_.maxParticles) return;
    const ParticleSettings& s = settings_;
    const Vec2 origin = s.worldSpace ? EmitterPosition() : Vec2{};
    float base = s.direction + transform().rotationZ();
    // Mirroring in x turns an angle of 30 degrees into 150.
    if (transform().lossyScale().x < 0.0f) base = 180.0f - base;  // a mirrored emitter mirrors its cone
    for (int k = 0; k < count && count_ < s.maxParticles; ++k) {
        Particle& p = particles_[static_cast<std::size_t>(count_++)];
        const float angle = (base + Random::Range(-0.5f * s.spread, 0.5f * s.spread)) * kRadiansPerDegree;
        const float speed = Random::Range(s.speedMin, s.speedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.position = origin;
        if (s.radius > 0.0f) {
            const float at = Random::Range(0.0f, 360.0f) * kRadiansPerDegree;
            // For evenly distributed values the square root spreads the points evenly over the
            // circle's area; without it they would crowd at the centre.
            const float r = s.radius * std::sqrt(Random::Value());
            p.position = origin + Vec2{std::cos(at) * r, std::sin(at) * r};
        }
        p.age = 0.0f;
        p.lifetime = std::max(kShortestLifetime, Random::Range(s.lifetimeMin, s.lifetimeMax));
    }
}

void ParticleSystem::UpdateBounds() {
    if (count_ == 0) {
        bounds_ = {};
        return;
    }
    Vec2 lo = particles_[0].position;
    Vec2 hi = lo;
    for (int i = 1; i < count_; ++i) {
        const Vec2 p = particles_[static_cast<std::size_t>(i)].position;
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Size is linear over life, so the larger end is the maximum. A sprite taller than wide needs
    // more: size 1 and aspect 2 give a half extent of 1.
    const float half = 0.5f * std::max(settings_.startSize, settings_.endSize) * std::max(1.0f, Aspect(settings_.sprite));
    bounds_ = {lo.x - half, lo.y - half, hi.x - lo.x + 2 * half, hi.y - lo.y + 2 * half};
}

RectF ParticleSystem::WorldBounds() const {
    if (settings_.worldSpace) return bounds_;
    // bounds_ is in the particles' own space, so the emitter's position is added at each query and
    // a move needs no new simulation step.
    const Vec2 at = EmitterPosition();
    return {bounds_.x + at.x, bounds_.y + at.y, bounds_.w, bounds_.h};
}

float ParticleSystem::DrawZ() const { return transform().position().z; }

bool ParticleSystem::IsVisible() const { return count_ > 0 && gameObject().activeInHierarchy(); }

void ParticleSystem::DrawWorld(RenderDevice& device, const Camera& camera, Vec2 screen) const {
    const SpriteHandle drawn = settings_.sprite ? settings_.sprite : SpriteSheets::White();
    // Pixels per world unit: a viewport 900 high with orthographicSize 5 gives 90, so a particle
    // of size 0.5 is 45 pixels wide.
    const float unitPx = camera.PixelRect(screen).h / (2.0f * camera.orthographicSize);
    const float aspect = Aspect(drawn);
    const float z = DrawZ();
    TextureQuad quad;
    // The quad takes a bare pointer; drawn holds the sprite for the whole loop.
    quad.texture = drawn->texture.get();
    quad.source = drawn->rect;
    for (const Particle& p : particles()) {
        const Color tint = ColorOf(p);
        const float w = SizeOf(p) * unitPx;
        if (tint.a <= 0.0f || w <= 0.0f) continue;
        const float h = w * aspect;
        const Vec2 at = camera.WorldToScreenPoint(Vec3{WorldPositionOf(p), z}, screen);
        quad.destination = {at.x - 0.5f * w, at.y - 0.5f * h, w, h};
        quad.pivot = at;
        quad.tint = tint;
        device.Draw(quad);
    }
}
