#pragma once
// The bot of --autoplay: it knows the safe route of every stage piece and clears levels one
// after another through the same pointer path as a person (press beside the character, hold
// to one side, release). On stage select it taps the open screen to start the level.
// With a chance of mistakes it now and then takes the wrong side and dies; at the continue
// window it then picks the ad or the close button at random.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Math.h"

class Camera;
class GameController;
class GameObject;
class PlayerBehaviour;
class Scene;

class AutoPlayer {
public:
    // `mistakes`: the chance (0 … 1) per choice of taking the wrong side; `seed` seeds those
    // draws and the continue window's choice, apart from the game's own random draws.
    explicit AutoPlayer(double mistakes = 0.0, std::uint64_t seed = 0) : mistakes_(mistakes), random_(seed) {}

    // Frame-start hook: queues this frame's pointer events.
    void Step();

private:
    enum class Mode { Idle, Pressed, Holding };
    // What the bot looks at, found once per scene.
    struct SceneRefs {
        std::uint64_t generation = ~std::uint64_t{0};
        GameController* gc = nullptr;
        PlayerBehaviour* player = nullptr;
        const Camera* camera = nullptr;
        std::vector<GameObject*> closeButtons;
        GameObject* continueButtons[2] = {};  // the continue window's ad and close buttons
        GameObject* adOverlay = nullptr;
    };
    void RefreshRefs();
    Vec2 ScreenPositionOfPlayer() const;
    bool CloseOpenWindow();
    void StepStageSelect();
    void StepPlay(GameController& gc, PlayerBehaviour& player);
    // The safe side (-1 left, +1 right) for the landing in the current depth.
    int SideFor(const GameController& gc) const;

    SceneRefs refs_;
    Mode mode_ = Mode::Idle;
    int side_ = 0;
    int depth_ = -1;
    int landings_ = 0;
    std::int64_t lastTapFrame_ = -100;
    bool wasAirborne_ = false;
    double mistakes_;
    std::mt19937_64 random_;
};
