#include "app/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/ScenePoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/flow/GameController.h"
#include "game/play/PlayerBehaviour.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageManager.h"
#include "game/stage/StagePiece.h"
#include "game/stage/StagePieceLibrary.h"
#include "game/ui/GameWindows.h"
#include "game/ui/TransitionPanelBehaviour.h"

namespace {

constexpr float kHoldOffsetPx = 40.0f;  // how far the finger slides to the side
constexpr float kPressBelowPx = 90.0f;  // a run's press lands this far below the character, off it
constexpr float kBodyCentre = 0.7f;     // the character's collider centre above its feet
// How far past its ground cell's centre the character's centre must be before it lets go over
// an edge: the half cell to the edge, then past its own half width (0.4), so that it falls.
constexpr float kLetGoPastCentre = 0.5f + 0.46f;
// How close to the target cell's centre a jump's slide stops, so that the character drops on it.
constexpr float kJumpArrive = 0.07f;
// How close to its planned end a hop's slide may stop short (its stops are whole air steps).
constexpr float kHopArrive = 0.01f;
// Its waits are game time, so that it plays the same at any frame rate.
constexpr double kAdPatienceSeconds = 5.0;   // how long a tapped ad button may take to show its ad
constexpr double kTapEverySeconds = 1.0 / 6.0;  // at most one tap on a button in this time
constexpr double kStartTapEverySeconds = 0.5;   // the start tap again when it did not start play
constexpr double kFallSettleSeconds = 1.0 / 3.0;  // a let-go that does not fall by then stands
constexpr double kJumpPressSeconds = 0.1;   // a press on the character that does not jump by then missed
constexpr double kJumpSlideSeconds = 1.5;   // the longest slide of a jump
constexpr double kJumpLandSeconds = 2.0;    // the longest drop of a jump onto its target
constexpr double kEndingReadSeconds = 3.0;  // how long the bot looks at the ending (game time)
// How far one physics step carries the character running on the ground and in the air.
constexpr float kRunStep = PlayerBehaviour::_SPEED_X * Time::kFixedDelta;
constexpr float kAirStep = PlayerBehaviour::_SPEED_X_JUMPING * Time::kFixedDelta;
constexpr double kPlanSeconds = 64.0 / 60.0;  // how far ahead a drop into a gap is planned

constexpr const char* kCloseButtons[] = {"HelpWindow/CloseButton", "MessageWindow/OkButton", "MessageWindow/CloseButton",
                                         "InHouseAdsWindow/CloseButton"};

// The piece the character is on: the level's start piece at depth 0, else the depth's line.
const StagePiece* CurrentPiece(const GameController& gc) {
    int category = StageManager::START;
    int number = gc.Level();
    if (gc.Depth() > 0) {
        const auto& depths = StageDataMaster::Dic();
        const auto it = depths.find(gc.Level() * 10000 + gc.Depth());
        if (it == depths.end()) return nullptr;
        category = it->second.category;
        number = it->second.number;
    }
    return StagePieceLibrary::Instance().Find(category, number);
}

bool IsBlock(const StagePiece& piece, int col, int row) {
    return col >= 0 && col < StagePiece::kWidth && piece.At(col, row) == StagePiece::Cell::Block;
}

}  // namespace

void AutoPlayer::RefreshRefs() {
    const SceneManager& scenes = SceneManager::Instance();
    if (scenes.Generation() == refs_.generation) return;
    Scene* scene = scenes.ActiveScene();
    refs_ = SceneRefs{};
    refs_.generation = scenes.Generation();
    if (!scene || scene->roots().empty()) return;
    refs_.gc = GameController::Find(*scene->roots().front());
    GameObject* player = scene->FindWithTag("Player");
    refs_.player = player ? player->GetComponent<PlayerBehaviour>() : nullptr;
    refs_.body = player ? player->GetComponent<Rigidbody2D>() : nullptr;
    GameObject* camera = scene->Find("MainCamera");
    refs_.camera = camera ? camera->GetComponent<Camera>() : nullptr;
    for (const char* path : kCloseButtons) {
        if (GameObject* button = scene->Find(path)) refs_.closeButtons.push_back(button);
    }
    refs_.continueButtons[0] = scene->Find("ContinueWindow/AdButton");
    refs_.continueButtons[1] = scene->Find("ContinueWindow/CloseButton");
    refs_.messageWindow = scene->Find(game_windows::MESSAGE.object);
    refs_.adOverlay = scene->Find("AdOverlay");
    refs_.endingWindow = scene->Find(game_windows::ENDING.object);
    refs_.endingOk = scene->Find(std::string(game_windows::ENDING.object) + "/OkButton");
    GameObject* wipe = scene->Find("TransitionPanel");
    refs_.wipe = wipe ? wipe->GetComponent<TransitionPanelBehaviour>() : nullptr;
}

// Where the character's feet are on screen, in pixels.
Vec2 AutoPlayer::ScreenPositionOfPlayer() const {
    if (!refs_.camera || !refs_.player) return {Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    return refs_.camera->WorldToScreenPoint(refs_.player->transform().position());
}

bool AutoPlayer::Tap(GameObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    const auto at = ScenePoints::CentreOf(*button);
    if (!at) return false;
    if (Time::Now() - lastTapAt_ < kTapEverySeconds) return true;
    Input::QueueDown(*at);
    Input::QueueUp(*at);
    lastTapAt_ = Time::Now();
    return true;
}

bool AutoPlayer::CloseEnding() {
    if (!refs_.endingWindow || !refs_.endingWindow->activeInHierarchy()) {
        endingSeenAt_ = -1.0;
        return false;
    }
    if (endingSeenAt_ < 0.0) endingSeenAt_ = Time::Now();
    if (Time::Now() - endingSeenAt_ + 1e-9 >= kEndingReadSeconds) Tap(refs_.endingOk);
    return true;
}

bool AutoPlayer::CloseOpenWindow() {
    if (refs_.adOverlay && refs_.adOverlay->activeInHierarchy()) return true;  // an ad ends by itself
    if (CloseEnding()) return true;
    GameObject* ad = refs_.continueButtons[0];
    GameObject* close = refs_.continueButtons[1];
    const bool continueOpen = close && close->activeInHierarchy();
    if (!continueOpen) {
        adRefused_ = false;
        adTapAt_ = -1.0;
    } else if (refs_.messageWindow && refs_.messageWindow->activeInHierarchy()) {
        adRefused_ = true;  // the message says that no ad is ready
    }
    // A window in the way is closed through its own button, as a person would.
    for (GameObject* button : refs_.closeButtons) {
        if (Tap(button)) return true;
    }
    if (!continueOpen) return false;
    if (knowledge_ == Knowledge::Learn) {
        // The continue by ad when one is ready; else the window is closed (a new start).
        if (adRefused_) return Tap(close);
        if (adTapAt_ >= 0.0 && Time::Now() - adTapAt_ < kAdPatienceSeconds) return true;
        const double before = lastTapAt_;
        const bool tapped = Tap(ad);
        if (lastTapAt_ != before) adTapAt_ = lastTapAt_;
        return tapped;
    }
    // After a mistake: the ad or the close button, at random.
    return Tap(refs_.continueButtons[std::bernoulli_distribution(0.5)(random_) ? 0 : 1]);
}

void AutoPlayer::Step() {
    RefreshRefs();
    GameController* gc = refs_.gc;
    if (!gc) return;
    if (mode_ == Mode::Idle && CloseOpenWindow()) return;
    if (gc->Phase() != phase::PLAY && mode_ != Mode::Idle) {
        Input::QueueUp();
        SetMode(Mode::Idle);
    }
    if (gc->Phase() == phase::STAGE_SELECT) {
        StepStageSelect();
        return;
    }
    if (gc->Phase() != phase::PLAY) return;
    if (refs_.player) StepPlay(*gc, *refs_.player);
}

void AutoPlayer::StepStageSelect() {
    depth_ = -1;
    chosen_ = false;
    // A tap on the open screen, away from the level buttons; again if it did not start play.
    // Not through the wipe: a tap where its tiles have gone would start play while the rest
    // still cover the screen and swallow the first press beside the character.
    if (!WipeGone() || Time::Now() - lastTapAt_ < kStartTapEverySeconds) return;
    const Vec2 at{Screen::Width() * 0.3f, Screen::Height() * 0.45f};
    Input::QueueDown(at);
    Input::QueueUp(at);
    lastTapAt_ = Time::Now();
}

int AutoPlayer::ChooseSide(const StagePiece& piece) {
    if (knowledge_ == Knowledge::Learn) {
        const auto it = learned_.find(piece.look());
        if (it != learned_.end()) return it->second;
        return std::bernoulli_distribution(0.5)(random_) ? 1 : -1;  // a look not seen yet: a guess
    }
    int side = piece.route().empty() ? 1 : piece.route().front();
    if (mistakes_ > 0.0 && std::bernoulli_distribution(mistakes_)(random_)) side = -side;
    return side;
}

void AutoPlayer::Learn(const std::string& look, int side) {
    if (knowledge_ != Knowledge::Learn || look.empty()) return;
    const auto [it, added] = learned_.emplace(look, side);
    if (!added && it->second == side) return;
    it->second = side;
    Log::Info("bot: look " + look + " is safe to the " + (side > 0 ? "right" : "left"));
}

Vec2 AutoPlayer::LocalPosition(const StagePiece& piece) const {
    Vec2 origin;
    StageManager::GridPos(piece.category(), piece.number(), origin);
    const Vec3 at = refs_.player->transform().position();
    return Vec2{at.x, at.y} - origin;
}

bool AutoPlayer::StandCell(const StagePiece& piece, Vec2 local, int& col, int& row) const {
    // The feet lie on the top of the ground: half a unit up is inside the stand cell.
    StageRoute::CellAt(piece, local + Vec2{0.0f, 0.5f}, col, row);
    if (IsBlock(piece, col, row + 1)) return true;
    // The centre is past an edge while the body still rests on it: the cell it came from, or
    // on a fresh landing the neighbour under the body.
    if (lastRow_ == row && std::abs(lastCol_ - col) == 1 && IsBlock(piece, lastCol_, row + 1)) {
        col = lastCol_;
        return true;
    }
    const int other = local.x - std::floor(local.x) < 0.5f ? col - 1 : col + 1;
    if (!IsBlock(piece, other, row + 1)) return false;
    col = other;
    return true;
}

bool AutoPlayer::InModeFor(double seconds) const { return Time::Now() - modeSince_ + 1e-9 >= seconds; }

bool AutoPlayer::WipeGone() const { return !refs_.wipe || refs_.wipe->State() == TransitionPanelBehaviour::IDEL; }

int AutoPlayer::PlanFrames() {
    const double delta = std::max(static_cast<double>(Time::Delta()), 1e-4);
    return static_cast<int>(std::ceil(kPlanSeconds / delta - 1e-6));
}

void AutoPlayer::SetMode(Mode mode) {
    mode_ = mode;
    modeFrames_ = 0;
    modeSince_ = Time::Now();
    if (mode == Mode::Idle) hopping_ = false;
}

float AutoPlayer::StopIfLifted(float x) const {
    const std::vector<int> steps = GapDrop::Schedule(Time::FixedAlpha(), Time::Delta(), 1);
    const float velocity = refs_.body ? refs_.body->velocity().x : 0.0f;
    return x + velocity * static_cast<float>(steps[0]) * Time::kFixedDelta;
}

bool AutoPlayer::DropIntoGap(const StagePiece& piece, int col, int row, const StageMove& move, float x) {
    if (!fallIntoGaps_ || !gaps_.Wanted(col, row)) return false;
    const float sign = static_cast<float>(side_);
    const float edge = StageRoute::CellCentre(piece, col, row).x + 0.5f * sign;  // the gap's near edge
    const float stop = (StopIfLifted(x) - edge) * sign;
    const GapDrop::Plan plan = GapDrop::Find(stop, kRunStep, kAirStep, std::abs(move.col - col) - 1,
                                             GapDrop::Schedule(Time::FixedAlpha(), Time::Delta(), PlanFrames()));
    if (plan.kind == GapDrop::Plan::None) return false;
    if (plan.liftIn > 0) return true;  // runs on to the stop that drops it in, or hops from
    Input::QueueUp();
    gaps_.Dropped(col, row, col + side_, move.col - side_);
    if (plan.kind == GapDrop::Plan::Walk) {
        SetMode(Mode::Falling);
        return true;
    }
    // A hop straight up from here, slid in the air and let go over the gap (its cell below the edge).
    jump_ = StageMove{StageMove::Walk, col + side_, row + 1};
    SetMode(Mode::JumpLifted);
    hopping_ = true;
    hopTo_ = edge + plan.at * sign;
    hopWait_ = plan.hopWait;
    return true;
}

void AutoPlayer::StepPlay(GameController& gc, PlayerBehaviour& player) {
    if (gc.Depth() != depth_) {
        // Through a door: the side taken on the piece before was the safe one.
        if (chosen_ && depth_ >= 0 && gc.Depth() == depth_ + 1) Learn(chosenLook_, side_);
        depth_ = gc.Depth();
        chosen_ = false;
        lastCol_ = lastRow_ = -1;
        gaps_.NewVisit();
    }
    if (player.IsDead()) {
        // Needles: the side taken was the wrong one. A continue starts the depth's route again.
        if (!deathSeen_ && chosen_) Learn(chosenLook_, -side_);
        deathSeen_ = true;
        chosen_ = false;
        lastCol_ = lastRow_ = -1;
        if (mode_ != Mode::Idle) {
            Input::QueueUp();
            SetMode(Mode::Idle);
        }
        return;
    }
    deathSeen_ = false;
    if (const StagePiece* piece = CurrentPiece(gc)) StepMove(*piece, player);
}

void AutoPlayer::StepMove(const StagePiece& piece, PlayerBehaviour& player) {
    const bool airborne = player.IsJump() ||
                          !(player.State() == PlayerBehaviour::IDLE || player.State() == PlayerBehaviour::RUN);
    const Vec2 local = LocalPosition(piece);
    ++modeFrames_;
    switch (mode_) {
        case Mode::Idle:
            if (airborne || !WipeGone()) return;
            if (!chosen_) {
                side_ = ChooseSide(piece);
                chosen_ = true;
                chosenLook_ = piece.look();
            }
            // Press beside the character (below it, off its body), then slide to the side.
            Input::QueueDown(ScreenPositionOfPlayer() + Vec2{0.0f, -kPressBelowPx});
            SetMode(Mode::Pressed);
            return;
        case Mode::Pressed:
            Input::QueueMove(ScreenPositionOfPlayer() + Vec2{side_ * kHoldOffsetPx, -kPressBelowPx});
            SetMode(Mode::Holding);
            return;
        case Mode::Holding: {
            if (airborne) {  // off a ledge: let go and fall straight down
                Input::QueueUp();
                SetMode(Mode::Idle);
                return;
            }
            int col = 0;
            int row = 0;
            if (!StandCell(piece, local, col, row)) return;
            lastCol_ = col;
            lastRow_ = row;
            if (const auto fell = gaps_.Stood(col, row)) Log::Info(*fell);
            const StageMove move = StageRoute::Next(piece, col, row, side_);
            const float ahead = (local.x - StageRoute::CellCentre(piece, col, row).x) * static_cast<float>(side_);
            switch (move.kind) {
                case StageMove::JumpUp:
                case StageMove::JumpAcross:
                    if (move.kind == StageMove::JumpAcross && DropIntoGap(piece, col, row, move, local.x)) return;
                    // From the last ground cell, or the cell before the step: lift to press on
                    // the character next.
                    if (ahead >= -0.05f) {
                        Input::QueueUp();
                        jump_ = move;
                        SetMode(Mode::JumpLifted);
                    }
                    return;
                case StageMove::StepDown:
                case StageMove::Commit:
                    // Walk off the edge and let go once past it: the fall goes straight down.
                    if (ahead >= kLetGoPastCentre) {
                        Input::QueueUp();
                        SetMode(Mode::Falling);
                    }
                    return;
                default: return;  // walking on (or stuck at a wall, a fault of the content)
            }
        }
        case Mode::Falling:
            if (airborne || InModeFor(kFallSettleSeconds)) SetMode(Mode::Idle);
            return;
        case Mode::JumpLifted:
            if (hopping_ && modeFrames_ <= hopWait_) return;  // a hop may stand a frame or two first
            // A press on the character itself jumps.
            if (refs_.camera) {
                const Vec3 at = refs_.player->transform().position();
                pressAt_ = refs_.camera->WorldToScreenPoint(Vec3{at.x, at.y + kBodyCentre, at.z});
            } else {
                pressAt_ = ScreenPositionOfPlayer();
            }
            Input::QueueDown(pressAt_);
            SetMode(Mode::JumpPressed);
            return;
        case Mode::JumpPressed: {
            if (!player.IsJump()) {
                if (InModeFor(kJumpPressSeconds)) {  // the press did not jump: lift and try again
                    Input::QueueUp();
                    SetMode(Mode::Idle);
                }
                return;
            }
            // Toward a higher cell the character first rises above its top, so that it does not
            // catch on the step's side; toward a cell at the same height it slides at once.
            const float targetFeet = piece.CellOffset(jump_.col, jump_.row).y;
            const bool descending = player.State() == PlayerBehaviour::JUMP_LANDING;
            if (local.y < targetFeet + 0.05f && !descending && !hopping_) return;
            Input::QueueMove(pressAt_ + Vec2{side_ * kHoldOffsetPx, 0.0f});
            SetMode(Mode::JumpSliding);
            return;
        }
        case Mode::JumpSliding: {
            const float target = StageRoute::CellCentre(piece, jump_.col, jump_.row).x;
            const float sign = static_cast<float>(side_);
            // A hop lets go where lifting now stops it over the gap.
            const bool over = hopping_
                                  ? (StopIfLifted(local.x) - hopTo_) * sign >= -kHopArrive
                                  : (target - local.x) * sign <= kJumpArrive;
            if (!player.IsJump() || over || InModeFor(kJumpSlideSeconds)) {
                // Over the target: let go and drop onto it (or it landed already).
                Input::QueueUp();
                SetMode(player.IsJump() ? Mode::JumpLanding : Mode::Idle);
            }
            return;
        }
        case Mode::JumpLanding:
            if (!player.IsJump() || InModeFor(kJumpLandSeconds)) SetMode(Mode::Idle);
            return;
    }
}
