// The controller bases: phase dispatch, waiting, default notifications and their order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/flow/Define.h"
#include "game/flow/GameController.h"
#include "game/play/ViewController.h"
#include "game/scenes/SceneParts.h"
#include "game/ui/TransitionPanelBehaviour.h"
#include "game/ui/UiController.h"
#include "game/view/CameraController.h"
#include "tests/support/TestGame.h"

namespace {

// Checks the controller bases from three sides. A probe on AbstractController notes which phase
// handler ran, driven by real frames of a headless loop; a sub controller with no overrides shows
// what the default notifications write to the log; and a small scene of recording controllers
// shows the order in which GameController tells the others of a change. The recorders all append
// to one shared list that outlives a test, so it has to be cleared before each stretch that is to
// be judged.
class ProbeController : public AbstractController {
public:
    int phase = 0;
    std::vector<int> ran;
    void Wait(bool on) { _isWait = on; }

protected:
    void _UpdateEntry() override { ran.push_back(0); }
    void _UpdateStageSelect() override { ran.push_back(1); }
    void _UpdatePlay() override { ran.push_back(2); }
    void _UpdateContinue() override { ran.push_back(3); }
    void _UpdateClear() override { ran.push_back(4); }
    int _GetCurrentPhase() override { return phase; }
};

class BareSubController : public AbstractSubController {};

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The overrides take the place of Base's own and do not call them, so a notification is only
// written down and the real controller's reaction to it does not run.
template <class Base>
class Recording : public Base {
public:
    explicit Recording(const char* who) : who_(who) {}
    void ChangedPhase() override { Calls().push_back(who_ + " phase"); }
    void ChangedLevel() override { Calls().push_back(who_ + " level"); }
    void ChangedDepth() override { Calls().push_back(who_ + " depth"); }
    void ChangedScreenSize() override { Calls().push_back(who_ + " size"); }

private:
    std::string who_;
};

void BuildRecordingScene(Scene& scene) {
    // Created in the reverse of the notification order, so that order cannot come from creation.
    GameObject& view = scene.CreateObject("View");
    auto& viewController = view.AddComponent<Recording<ViewController>>("view");
    viewController.player = &SceneParts::BuildPlayer(scene);
    viewController.logos = &scene.CreateObject("Logos");
    viewController.dummyPlayers = &scene.CreateObject("DummyPlayers");
    GameObject& ui = scene.CreateObject("Ui");
    auto& uiController = ui.AddComponent<Recording<UiController>>("ui");
    // The one part of the overlay the game controller drives itself: the wipe it waits for.
    GameObject& panel = scene.CreateObject("TransitionPanel");
    panel.AddComponent<TransitionPanelBehaviour>();
    uiController.transitionPanel = &panel;
    GameObject& camera = scene.CreateObject("Camera");
    auto& cameraController = camera.AddComponent<Recording<CameraController>>("camera");
    GameObject& holder = scene.CreateObject("GameController");
    holder.tag(Define::TAG_GAME_CONTROLLER);
    auto& gc = holder.AddComponent<GameController>();
    gc.cameraController = &cameraController;
    gc.uiController = &uiController;
    gc.viewController = &viewController;
}

}  // namespace

TEST(ControllerFramework, DispatchRunsTheHandlerOfThePhaseOnly) {
    ResetAllServices();
    HeadlessBackend backend(60, 450, 800);
    FrameLoop loop(backend);
    ProbeController* probe = nullptr;
    // The builder hands the probe out through the captured pointer, which is null until the scene
    // is built; the frame run at the top of the loop comes before its first use.
    SceneManager::Instance().Register("Probe", [&probe](Scene& s) { probe = &s.CreateObject("P").AddComponent<ProbeController>(); });
    SceneManager::Instance().LoadScene("Probe");
    // 5 and -1 lie just outside the handled range 0 to 4 on either side and must run nothing.
    for (int phase : {0, 1, 2, 3, 4, 5, -1}) {
        loop.RunFrame();  // the first frame also runs Start, which clears the wait
        probe->phase = phase;
        probe->ran.clear();
        loop.RunFrame();
        if (phase >= 0 && phase <= 4) {
            // Braces make a list of one element, so phase 3 expects {3}; a handler that ran twice
            // in the frame would fail as well.
            EXPECT_EQ(probe->ran, std::vector<int>{phase});
        } else {
            EXPECT_TRUE(probe->ran.empty()) << phase;
        }
    }
    // Phase 2 has a handler, so an empty list here can only come from the wait. Afterwards a
    // single 2 shows that the waited frame is not made up for.
    probe->phase = 2;
    probe->Wait(true);
    probe->ran.clear();
    loop.RunFrame();
    EXPECT_TRUE(probe->ran.empty());
    probe->Wait(false);
    loop.RunFrame();
    EXPECT_EQ(probe->ran, std::vector<int>{2});
    EngineContext::Reset();
}

TEST(ControllerFramework, DefaultNotificationsWriteOneDebugLineEach) {
    ResetAllServices();
    Scene scene("Bare");
    auto& sub = scene.CreateObject("S").AddComponent<BareSubController>();
    LogCapture log;
    sub.ChangedPhase();
    sub.ChangedLevel();
    sub.ChangedDepth();
    sub.ChangedScreenSize();
    // Four entries in all, with one match for each text below, leave no room for a doubled or
    // foreign line.
    ASSERT_EQ(log.Entries().size(), 4u);
    for (const char* text : {"AbstractController ChangedPhase", "AbstractController ChangedLevel",
                             "AbstractController ChangedDepth", "AbstractController ChangedScreenSize"}) {
        EXPECT_EQ(log.Count(LogSeverity::Debug, text), 1) << text;
    }
}

TEST(ControllerFramework, NotificationsGoToCameraThenUiThenView) {
    ResetAllServices();
    Calls().clear();
    HeadlessBackend backend(60, 450, 800);
    FrameLoop loop(backend);
    SceneManager::Instance().Register("Recording", BuildRecordingScene);
    SceneManager::Instance().LoadScene("Recording");
    loop.RunFrame();
    // Each kind of change reaches all three controllers before the next kind begins: size, level,
    // depth, then phase.
    const std::vector<std::string> startup = {
        "camera size", "ui size", "view size", "camera level", "ui level", "view level",
        "camera depth", "ui depth", "view depth", "camera phase", "ui phase", "view phase",
    };
    EXPECT_EQ(Calls(), startup);

    loop.RunFrame();  // enters STAGE_SELECT
    Calls().clear();
    // Both sizes have the same shape (450/800 = 360/640 = 0.5625), so a change of pixels alone
    // must be enough to notify.
    backend.Resize(360, 640);
    loop.RunFrame();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"camera size", "ui size", "view size"}));
    EngineContext::Reset();
}
