#include "app/AutoPlayer.h"

#include "app/ScenePoints.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/flow/GameController.h"
#include "game/play/PlayerBehaviour.h"
#include "game/stage/StageDataMaster.h"
#include "game/stage/StageManager.h"
#include "game/stage/StagePieceLibrary.h"

namespace {

constexpr float kHoldOffsetPx = 40.0f;  // how far the finger slides to the side
constexpr float kPressBelowPx = 90.0f;  // the press lands this far below the character, off it

constexpr const char* kCloseButtons[] = {"HelpWindow/CloseButton", "MessageWindow/OkButton", "InHouseAdsWindow/CloseButton"};

}  // namespace

void AutoPlayer::RefreshRefs() {
    const SceneManager& scenes = SceneManager::Instance();
    if (scenes.Generation() == refs_.generation) return;
    Scene* scene = scenes.ActiveScene();
    refs_ = SceneRefs{};
    refs_.generation = scenes.Generation();
    if (!scene || scene->roots().empty()) return;
    refs_.gc = AbstractBehaviour::FindGameController(*scene->roots().front());
    GameObject* player = scene->FindWithTag("Player");
    refs_.player = player ? player->GetComponent<PlayerBehaviour>() : nullptr;
    GameObject* camera = scene->Find("MainCamera");
    refs_.camera = camera ? camera->GetComponent<Camera>() : nullptr;
    for (const char* path : kCloseButtons) {
        if (GameObject* button = scene->Find(path)) refs_.closeButtons.push_back(button);
    }
    refs_.continueButtons[0] = scene->Find("ContinueWindow/AdButton");
    refs_.continueButtons[1] = scene->Find("ContinueWindow/CloseButton");
    refs_.adOverlay = scene->Find("AdOverlay");
}

// Where the character is on screen, in pixels.
Vec2 AutoPlayer::ScreenPositionOfPlayer() const {
    if (!refs_.camera || !refs_.player) return {Screen::Width() * 0.5f, Screen::Height() * 0.5f};
    return refs_.camera->WorldToScreenPoint(refs_.player->transform().position());
}

bool AutoPlayer::CloseOpenWindow() {
    if (refs_.adOverlay && refs_.adOverlay->activeInHierarchy()) return true;  // an ad ends by itself
    // A window in the way is closed through its own button, as a person would; the continue
    // window (after a mistake) through its ad or its close button, at random.
    const auto tap = [this](GameObject* button) {
        if (!button || !button->activeInHierarchy()) return false;
        const auto at = ScenePoints::CentreOf(*button);
        if (!at) return false;
        if (Time::FrameCount() - lastTapFrame_ < 10) return true;
        Input::QueueDown(*at);
        Input::QueueUp(*at);
        lastTapFrame_ = Time::FrameCount();
        return true;
    };
    for (GameObject* button : refs_.closeButtons) {
        if (tap(button)) return true;
    }
    GameObject* close = refs_.continueButtons[1];
    if (!close || !close->activeInHierarchy()) return false;
    return tap(refs_.continueButtons[std::bernoulli_distribution(0.5)(random_) ? 0 : 1]);
}

void AutoPlayer::Step() {
    RefreshRefs();
    GameController* gc = refs_.gc;
    if (!gc) return;
    if (mode_ == Mode::Idle && CloseOpenWindow()) return;
    if (gc->Phase() != GameController::PLAY && mode_ != Mode::Idle) {
        Input::QueueUp();
        mode_ = Mode::Idle;
    }
    if (gc->Phase() == GameController::STAGE_SELECT) {
        StepStageSelect();
        return;
    }
    if (gc->Phase() != GameController::PLAY) return;
    if (refs_.player) StepPlay(*gc, *refs_.player);
}

void AutoPlayer::StepStageSelect() {
    depth_ = -1;
    // A tap on the open screen, away from the level buttons; again if it did not start play.
    if (Time::FrameCount() - lastTapFrame_ < 30) return;
    const Vec2 at{Screen::Width() * 0.3f, Screen::Height() * 0.45f};
    Input::QueueDown(at);
    Input::QueueUp(at);
    lastTapFrame_ = Time::FrameCount();
}

int AutoPlayer::SideFor(const GameController& gc) const {
    int category = StageManager::START;
    int number = gc.Level();
    if (gc.Depth() > 0) {
        const auto& depths = StageDataMaster::Dic();
        const auto it = depths.find(gc.Level() * 10000 + gc.Depth());
        if (it == depths.end()) return 1;
        category = it->second.category;
        number = it->second.number;
    }
    const StagePiece* piece = StagePieceLibrary::Instance().Find(category, number);
    if (!piece || piece->route().empty()) return 1;
    const auto& route = piece->route();
    return route[static_cast<std::size_t>(std::min<int>(landings_, static_cast<int>(route.size()) - 1))];
}

void AutoPlayer::StepPlay(GameController& gc, PlayerBehaviour& player) {
    if (gc.Depth() != depth_) {
        depth_ = gc.Depth();
        landings_ = 0;
    }
    if (player.IsDead()) {
        depth_ = -1;  // a continue starts the depth's route again
        return;
    }
    const bool onGround = !player.IsJump() &&
                          (player.State() == PlayerBehaviour::IDLE || player.State() == PlayerBehaviour::RUN);
    switch (mode_) {
        case Mode::Idle:
            if (!onGround) {
                wasAirborne_ = true;
                return;
            }
            if (wasAirborne_) ++landings_;
            wasAirborne_ = false;
            side_ = SideFor(gc);
            if (mistakes_ > 0.0 && std::bernoulli_distribution(mistakes_)(random_)) side_ = -side_;
            Input::QueueDown(ScreenPositionOfPlayer() + Vec2{0.0f, -kPressBelowPx});
            mode_ = Mode::Pressed;
            break;
        case Mode::Pressed:
            Input::QueueMove(ScreenPositionOfPlayer() + Vec2{side_ * kHoldOffsetPx, -kPressBelowPx});
            mode_ = Mode::Holding;
            break;
        case Mode::Holding:
            if (player.IsJump()) {  // off the ledge: let go and fall straight down the chute
                Input::QueueUp();
                mode_ = Mode::Idle;
                wasAirborne_ = true;
            }
            break;
    }
}
