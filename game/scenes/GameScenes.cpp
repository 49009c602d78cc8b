/*
 * Registers the scene builders by name and assembles each scene from parts joined through
 * reference fields. In the main scene a part has to exist before something can point at it, so the
 * cameras and canvas come early, the character follows, and the GameController is added last with
 * the three controllers it refers to. Both builders end by checking that the required references
 * are set.
 */
#include "game/scenes/GameScenes.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Wiring.h"
#include "engine/render/Camera.h"
#include "game/flow/Define.h"
#include "game/flow/GameController.h"
#include "game/play/InputBehaviour.h"
#include "game/play/KeyLatchBehaviour.h"
#include "game/play/PlayerBehaviour.h"
#include "game/play/ViewController.h"
#include "game/scenes/SceneParts.h"
#include "game/scenes/StageBuilder.h"
#include "game/scenes/UiBuilder.h"
#include "game/ui/KeyInputBehaviour.h"
#include "game/ui/PlayHintBehaviour.h"
#include "game/ui/UiController.h"
#include "game/view/BackgroundCameraBehaviour.h"
#include "game/view/BgmList.h"
#include "game/view/CameraController.h"
#include "game/view/MainCameraBehaviour.h"
#include "game/view/SeList.h"
#include "game/view/SoundBehaviour.h"

namespace {

// Music and effects get separate AudioSources on one object, because looping is set per source:
// the music repeats and the effects do not.
void BuildSound(Scene& scene) {
    GameObject& sound = scene.CreateObject("Sound");
    auto& bgm = sound.AddComponent<BgmList>();
    bgm.audioSource = &sound.AddComponent<AudioSource>();
    bgm.audioSource->loop = true;
    bgm.audioSource->volume = BgmList::kSourceVolume;
    bgm.bgm_001 = SoundBank::Load("Sounds/bgm_001");
    auto& se = sound.AddComponent<SeList>();
    se.audioSource = &sound.AddComponent<AudioSource>();
    se.audioSource->loop = false;
    // The buttons' sound is loaded first, so that it is rendered first: the first tap plays it,
    // and a sound played before it is rendered is rendered in that frame.
    SoundBank::Load(SeList::kTable[SeList::ID_030].clip);
    // Slot i of se.clips holds the clip of row i of kTable, so the two must stay parallel. ID_030
    // comes round again here to fill its own slot.
    for (std::size_t i = 0; i < SeList::kTable.size(); ++i) se.clips[i] = SoundBank::Load(SeList::kTable[i].clip);
    auto& behaviour = sound.AddComponent<SoundBehaviour>();
    behaviour.bgm = &bgm;
    behaviour.se = &se;
}

// Logos and DummyPlayers are created empty; ViewController::Start fills them with one figure per
// level. Keeping the figures under one parent lets a phase change show or hide them together.
ViewController& BuildView(Scene& scene) {
    GameObject& view = scene.CreateObject("ViewController");
    auto& controller = view.AddComponent<ViewController>();
    controller.player = &SceneParts::BuildPlayer(scene);
    controller.logos = &scene.CreateObject("Logos");
    controller.dummyPlayers = &scene.CreateObject("DummyPlayers");
    return controller;
}

}  // namespace

// The view templates must be registered before ViewController::Start asks for them by path, since
// it places no figures at all when either one is missing.
void GameScenes::RegisterAll() {
    SceneManager::Instance().Register(MAIN_SCENE, BuildMainScene);
    SceneManager::Instance().Register(LOADING_SCENE, BuildLoadingScene);
    SceneParts::RegisterViewTemplates();
    UiBuilder::RegisterTemplates();
}

void GameScenes::BuildMainScene(Scene& scene) {
    BuildSound(scene);
    const SceneParts::Cameras cameras = SceneParts::BuildCameras(scene);
    SceneParts::BuildBackground(scene);
    StageBuilder::BuildAll(scene);
    SceneParts::BuildCrackers(scene);
    GameObject& camera = scene.CreateObject("CameraController");
    auto& cameraController = camera.AddComponent<CameraController>();
    cameraController.mainCamera = cameras.main->GetComponent<MainCameraBehaviour>();
    cameraController.backgroundCamera = cameras.background->GetComponent<BackgroundCameraBehaviour>();
    GameObject& ui = scene.CreateObject("UiController");
    auto& uiController = ui.AddComponent<UiController>();
    GameObject& canvas = UiBuilder::Build(scene, uiController);
    ViewController& view = BuildView(scene);
    // The cameras were built before the character existed, so this reference can only be filled in
    // now.
    cameras.main->GetComponent<MainCameraBehaviour>()->player = view.player;
    PlayHintBehaviour& hint = UiBuilder::PlayHint(canvas);
    hint.player = view.player->GetComponent<PlayerBehaviour>();
    hint.mainCamera = cameras.main->GetComponent<Camera>();
    // Needs both the finished character and the main camera, as it adds components and a child to
    // the camera.
    SceneParts::BuildDeathFeedback(scene, *view.player, *cameras.main);
    SceneParts::BuildClearBanner(scene);
    GameObject& input = scene.CreateObject("Input");
    input.AddComponent<InputBehaviour>().mainCamera = cameras.main->GetComponent<Camera>();
    auto& keys = input.AddComponent<KeyInputBehaviour>();
    keys.ui = &uiController;
    keys.canvas = &canvas;
    // Found by its path of object names, so renaming either object means changing this string too.
    keys.adOverlay = scene.Find("AdOverlayCanvas/AdOverlay");

    GameObject& gcObject = scene.CreateObject("GameController");
    gcObject.tag(Define::TAG_GAME_CONTROLLER);
    auto& gc = gcObject.AddComponent<GameController>();
    gcObject.AddComponent<KeyLatchBehaviour>();
    gc.cameraController = &cameraController;
    gc.uiController = &uiController;
    gc.viewController = &view;

    // Every required reference is set: a forgotten wire is named here (one error line each)
    // and stops the load, not left to fail at its first use.
    wiring::RequireWired(scene);
}

// Hands over the name under which RegisterAll registers the main scene; using the constant in both
// places keeps them in agreement.
void GameScenes::BuildLoadingScene(Scene& scene) {
    UiBuilder::BuildLoading(scene, MAIN_SCENE);
    wiring::RequireWired(scene);
}
