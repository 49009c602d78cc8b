#pragma once
// Plays the clips of an AnimationController on the SpriteRenderer of its object, chosen by
// the integer parameter "state". Advanced once per frame on game time by the scene's
// AnimationSystem, only while its object is active (so it stands still at time scale 0).
//
// A change of "state" to a value with a transition starts that clip from its first frame,
// unless that clip is already playing; a value without a transition keeps the current clip.
// While a one-off clip (play-once with a follow-up) plays, changes wait for its end: then the
// clip of the current "state" starts if it is another one, else the follow-up.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/render/AnimationController.h"

class SpriteRenderer;

class Animator : public Component {
public:
    // Starts the controller's default clip (a null controller: nothing is played).
    explicit Animator(std::shared_ptr<const AnimationController> controller = nullptr);
    ~Animator() override;

    bool enabled = true;  // a disabled animator holds its frame

    const std::shared_ptr<const AnimationController>& controller() const { return controller_; }
    // Replaces the controller (shared, read-only) and starts its default clip.
    void controller(std::shared_ptr<const AnimationController> controller);

    // Sets an integer parameter; "state" chooses the clip (see above).
    void SetInteger(const std::string& name, int value);
    // The parameter's value; 0 for one never set.
    int GetInteger(const std::string& name) const;

    // The clip playing, or nullptr without one.
    const AnimationClip* currentClip() const { return clip_; }
    // Seconds of game time the current clip has played.
    double clipTime() const { return clipTime_; }
    // The frame of the current clip now showing, or nullptr without one.
    SpriteHandle currentFrame() const;

    // AnimationSystem: moves the clip on by `seconds` and shows its frame on the renderer.
    void Advance(float seconds);

private:
    void AttachedToScene() override;
    void DetachFromScene() override;
    void Unregister();
    void StartClip(const AnimationClip* clip);
    void FinishOneOff();
    SpriteRenderer* Renderer();

    std::shared_ptr<const AnimationController> controller_;
    std::map<std::string, int, std::less<>> parameters_;
    const AnimationClip* clip_ = nullptr;
    double clipTime_ = 0.0;
    long long startFrame_ = -1;  // the frame in which the clip started: it shows its first frame
    SpriteRenderer* renderer_ = nullptr;
    bool registered_ = false;
};
