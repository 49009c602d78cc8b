#pragma once
// The parts of the main scene's world, each built as scene data: the character with its
// continue effect, the diamond with its clear effects, the crackers, the two cameras, the
// feedback of a death and of a clear, the background and the object templates of the view.

#include "engine/core/Math.h"

class Camera;
class GameObject;
class Scene;

class SceneParts {
public:
    // The layer of the background world (the main world is layer 0).
    static constexpr int BACKGROUND_LAYER = 1;

    static GameObject& BuildPlayer(Scene& scene);
    // A diamond `width` units wide centred at `local` under `piece`.
    static GameObject& BuildDiamond(Scene& scene, GameObject& piece, Vec2 local, float width);
    // The two crackers (left and right) that fire at a clear.
    static void BuildCrackers(Scene& scene);
    struct Cameras {
        GameObject* main;
        GameObject* background;
    };
    static Cameras BuildCameras(Scene& scene);
    // The feedback of a death (a flash over the view, a shake of the main camera, sparks at
    // the needles), watching `player`; the flash and the shake sit on `mainCamera`.
    static void BuildDeathFeedback(Scene& scene, GameObject& player, GameObject& mainCamera);
    // The banner of a level clear, on a canvas of its own below the game's UI.
    static void BuildClearBanner(Scene& scene);
    static void BuildBackground(Scene& scene);
    // Registers "Prefabs/View/TitleLogo" and "Prefabs/View/DummyPlayer".
    static void RegisterViewTemplates();
};
