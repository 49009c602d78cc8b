/*
 * Keeps one current clip with the time it has played, and writes the matching frame to the
 * object's SpriteRenderer. SetInteger switches clips at once or, during a one-off, only stores the
 * value; Advance adds the time, lets FinishOneOff choose what follows and then updates the sprite.
 * clip_ points into the controller, which controller_ keeps alive.
 */
#include "engine/render/Animator.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/SpriteRenderer.h"

Animator::Animator(std::shared_ptr<const AnimationController> controller) { this->controller(std::move(controller)); }

// Destroyed objects are not always detached first: leave the system in any case.
Animator::~Animator() { Unregister(); }

void Animator::AttachedToScene() {
    gameObject().scene()->System<AnimationSystem>().Add(*this);
    registered_ = true;
}

void Animator::DetachFromScene() { Unregister(); }

void Animator::Unregister() {
    // Both detaching and destruction lead here; the flag turns the second call into a no-op.
    if (!registered_) return;
    registered_ = false;
    if (Scene* scene = gameObject().scene()) {
        if (auto* system = scene->FindSystem<AnimationSystem>()) system->Remove(*this);
    }
}

void Animator::controller(std::shared_ptr<const AnimationController> controller) {
    controller_ = std::move(controller);
    // This also replaces clip_, which would otherwise still point into the previous controller.
    StartClip(controller_ ? controller_->DefaultClip() : nullptr);
}

void Animator::SetInteger(const std::string& name, int value) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) it = parameters_.emplace(name, 0).first;
    if (it->second == value) return;
    // Stored before the tests below, so FinishOneOff finds a value set while a one-off was
    // playing.
    it->second = value;
    if (name != AnimationController::kStateParameter || !controller_) return;
    if (clip_ && !clip_->next.empty() && !clip_->HasEndedAt(clipTime_)) return;  // a one-off plays to its end
    const AnimationClip* target = controller_->ClipForState(value);
    if (target && target != clip_) StartClip(target);
}

int Animator::GetInteger(const std::string& name) const {
    const auto it = parameters_.find(name);
    return it == parameters_.end() ? 0 : it->second;
}

SpriteHandle Animator::currentFrame() const { return clip_ ? clip_->FrameAt(clipTime_) : nullptr; }

void Animator::StartClip(const AnimationClip* clip) {
    clip_ = clip;
    clipTime_ = 0.0;
    startFrame_ = Time::FrameCount();
}

void Animator::FinishOneOff() {
    const AnimationClip* byState = controller_->ClipForState(GetInteger(AnimationController::kStateParameter));
    // A state that leads to the ending clip itself does not count; otherwise the one-off would
    // repeat for as long as its state is set.
    const AnimationClip* next = byState && byState != clip_ ? byState : controller_->Clip(clip_->next);
    StartClip(next ? next : clip_);
    if (next == nullptr) clipTime_ = clip_->Length();  // no follow-up (built in code): hold the end
}

SpriteRenderer* Animator::Renderer() {
    if (!renderer_) renderer_ = gameObject().GetComponent<SpriteRenderer>();
    return renderer_;
}

void Animator::Advance(float seconds) {
    if (!enabled || !clip_) return;
    // The frame in which a clip started adds no time, so the clip begins on its first image even
    // after a long frame.
    if (Time::FrameCount() != startFrame_) clipTime_ += seconds;
    if (!clip_->next.empty() && clip_->HasEndedAt(clipTime_)) FinishOneOff();
    SpriteRenderer* renderer = Renderer();
    SpriteHandle frame = currentFrame();
    if (renderer && frame && renderer->sprite != frame) renderer->sprite = std::move(frame);
}
