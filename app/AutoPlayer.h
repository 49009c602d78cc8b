#pragma once
// The bot of --autoplay and --autoplay-learn: it plays through the same pointer path as a
// person and clears levels one after another. It runs by holding the finger beside the
// character and sliding to a side; it jumps by lifting, pressing on the character and
// sliding to the side while still holding (the moves of StageRoute: walk, jump up one block,
// jump a gap, step down, and the committing fall). On stage select it taps the open screen
// to start the level.
//
// The knowing bot (--autoplay) takes each piece's safe side from the piece's route; with a
// chance of mistakes it now and then takes the wrong side and dies, and at the continue window
// picks the ad or the close button at random. The learning bot (--autoplay-learn) knows no
// route: on a look it has not seen it picks a side at random, and it remembers each look's
// safe side from what it saw (a death shows the wrong side, a door the right one). At the
// continue window it takes the ad when one is ready, else it closes the message and the window.
// Both read the ending for a few seconds before they close it.
// The knowing bot may also miss jumps (--autoplay-fall-gaps): it drops into each gap of the route
// once per piece visit instead of jumping it (GapDrop), climbs out and goes on, and logs
// `bot: fell into the gap at column C` (info) once it stands inside the gap.

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/GapDrop.h"
#include "engine/core/Math.h"
#include "game/stage/StageRoute.h"

class Camera;
class GameController;
class GameObject;
class PlayerBehaviour;
class Rigidbody2D;
class Scene;
class StagePiece;
class TransitionPanelBehaviour;

class AutoPlayer {
public:
    enum class Knowledge { Route, Learn };

    // `mistakes`: the chance (0 … 1) per choice of taking the wrong side (Route only); `seed`
    // seeds the bot's own draws, apart from the game's; `fallIntoGaps`: it drops into each gap
    // of the route once per piece visit instead of jumping it.
    explicit AutoPlayer(double mistakes = 0.0, std::uint64_t seed = 0, Knowledge knowledge = Knowledge::Route,
                        bool fallIntoGaps = false)
        : mistakes_(mistakes), knowledge_(knowledge), fallIntoGaps_(fallIntoGaps), random_(seed) {}

    // Frame-start hook: queues this frame's pointer events.
    void Step();

    // The learning bot's memory: each look's safe side (-1 left, +1 right).
    const std::map<std::string, int>& Learned() const { return learned_; }

private:
    // Idle: no finger; Pressed/Holding: running to a side; Falling: let go off an edge;
    // Jump*: a jump toward the side (lifted, pressed on the character, rising, sliding, landing).
    enum class Mode { Idle, Pressed, Holding, Falling, JumpLifted, JumpPressed, JumpSliding, JumpLanding };
    // What the bot looks at, found once per scene.
    struct SceneRefs {
        std::uint64_t generation = ~std::uint64_t{0};
        GameController* gc = nullptr;
        PlayerBehaviour* player = nullptr;
        const Rigidbody2D* body = nullptr;  // the character's
        const Camera* camera = nullptr;
        std::vector<GameObject*> closeButtons;
        GameObject* continueButtons[2] = {};  // the continue window's ad and close buttons
        GameObject* messageWindow = nullptr;
        GameObject* adOverlay = nullptr;
        GameObject* endingWindow = nullptr;
        GameObject* endingOk = nullptr;
        const TransitionPanelBehaviour* wipe = nullptr;
    };
    void RefreshRefs();
    Vec2 ScreenPositionOfPlayer() const;
    bool CloseOpenWindow();
    // The ending is read for a while, as a person would, then closed; true while it is open.
    bool CloseEnding();
    bool Tap(GameObject* button);
    void StepStageSelect();
    void StepPlay(GameController& gc, PlayerBehaviour& player);
    // The running part of play: the move ahead and the finger that performs it.
    void StepMove(const StagePiece& piece, PlayerBehaviour& player);
    // The move ahead is a jump across a gap: drops into it instead when that is still to do on
    // this visit and it can (true: the finger is handled); false: jump as usual.
    bool DropIntoGap(const StagePiece& piece, int col, int row, const StageMove& move, float x);
    // Where the character's x ends (piece-local) if the finger lifts now: this frame's physics
    // steps carry it at the body's velocity, and the character stops on the lift in this frame.
    float StopIfLifted(float x) const;
    // The side to take on the current piece: its route, or what the bot learned or guesses.
    int ChooseSide(const StagePiece& piece);
    void Learn(const std::string& look, int side);
    // Where the character stands on the piece's grid; false when it is not over ground.
    bool StandCell(const StagePiece& piece, Vec2 local, int& col, int& row) const;
    Vec2 LocalPosition(const StagePiece& piece) const;
    void SetMode(Mode mode);
    // The current mode has lasted at least this long in game time.
    bool InModeFor(double seconds) const;
    // No tile of the wipe between plays is on screen.
    bool WipeGone() const;
    // How many frames at this frame's length the plan of a drop into a gap looks ahead.
    static int PlanFrames();

    SceneRefs refs_;
    Mode mode_ = Mode::Idle;
    int side_ = 0;
    int depth_ = -1;
    bool chosen_ = false;        // a side was taken on this depth (since the last death)
    std::string chosenLook_;     // the look of the piece the side was taken on
    bool deathSeen_ = false;
    bool adRefused_ = false;     // the continue window's ad was not ready
    double adTapAt_ = -1.0;      // game time the continue window's ad button was tapped
    double endingSeenAt_ = -1.0;    // game time the ending window was first seen open
    StageMove jump_{StageMove::Stuck, 0, 0};  // the jump under way
    bool hopping_ = false;       // the jump under way is a hop into a gap, let go at hopTo_
    float hopTo_ = 0.0f;         // piece-local x
    int hopWait_ = 0;            // frames the hop stands before its press
    Vec2 pressAt_;               // where the finger went down for the jump
    int modeFrames_ = 0;         // frames spent in the current mode (a hop stands whole frames, as planned)
    double modeSince_ = 0.0;     // game time the current mode began
    int lastCol_ = -1;           // the last stand cell, for an edge the centre has passed
    int lastRow_ = -1;
    double lastTapAt_ = -1e9;    // game time of the last tap
    double mistakes_;
    Knowledge knowledge_;
    bool fallIntoGaps_;
    GapDrop gaps_;
    std::mt19937_64 random_;
    std::map<std::string, int> learned_;
};
