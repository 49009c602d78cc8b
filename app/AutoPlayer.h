#pragma once
// The bot of --autoplay: it knows the safe route of every stage piece and clears levels one
// after another through the same pointer path as a person (press beside the character, hold
// to one side, release). On stage select it taps the open screen to start the level.

#include <cstdint>

class GameController;
class PlayerBehaviour;

class AutoPlayer {
public:
    // Frame-start hook: queues this frame's pointer events.
    void Step();

private:
    enum class Mode { Idle, Pressed, Holding };
    bool CloseOpenWindow();
    void StepStageSelect();
    void StepPlay(GameController& gc, PlayerBehaviour& player);
    // The safe side (-1 left, +1 right) for the landing in the current depth.
    int SideFor(const GameController& gc) const;

    Mode mode_ = Mode::Idle;
    int side_ = 0;
    int depth_ = -1;
    int landings_ = 0;
    std::int64_t lastTapFrame_ = -100;
    bool wasAirborne_ = false;
};
