#pragma once
// Moves on everything that animates by itself once per frame, after every Update, on game
// time: animators, particle systems and video players of a scene. Each is advanced only while
// its object is active in the hierarchy. Components register themselves when attached to the
// scene (not owned here).

#include <vector>

#include "engine/core/Scene.h"

class Animator;
class ParticleSystem;
class VideoPlayer;

class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene&) {}

    void Add(Animator& animator) { animators_.push_back(&animator); }
    void Add(ParticleSystem& particles) { particles_.push_back(&particles); }
    void Add(VideoPlayer& video) { videos_.push_back(&video); }
    void Remove(Animator& animator);
    void Remove(ParticleSystem& particles);
    void Remove(VideoPlayer& video);

    // Advances each by this frame's game time (Time::Delta).
    void FrameUpdate() override;

private:
    std::vector<Animator*> animators_;
    std::vector<ParticleSystem*> particles_;
    std::vector<VideoPlayer*> videos_;
};
