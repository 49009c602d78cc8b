/*
 * Gives one time step per frame to the registered animators, then the particle systems, then the
 * video players. The lists hold bare pointers, so a component must be removed before it dies.
 */
#include "engine/render/AnimationSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/VideoPlayer.h"

namespace {

template <class T>
void Erase(std::vector<T*>& list, const T* item) {
    // remove shifts the kept pointers forward in order and erase cuts off the tail; an item that
    // is not listed changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// A component that fails this test stays registered and just gets no time this frame.
bool Live(const Component& c) { return c.gameObject().activeInHierarchy() && !c.gameObject().isDestroyed(); }

}  // namespace

void AnimationSystem::Remove(Animator& animator) { Erase(animators_, &animator); }
void AnimationSystem::Remove(ParticleSystem& particles) { Erase(particles_, &particles); }
void AnimationSystem::Remove(VideoPlayer& video) { Erase(videos_, &video); }

void AnimationSystem::FrameUpdate() {
    const float seconds = Time::Delta();
    // Index loops: advancing never adds or removes components, but stay safe if it does.
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        if (Live(*animators_[i])) animators_[i]->Advance(seconds);
    }
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        if (Live(*particles_[i])) particles_[i]->Simulate(seconds);
    }
    for (std::size_t i = 0; i < videos_.size(); ++i) {
        if (Live(*videos_[i])) videos_[i]->Advance(seconds);
    }
}
