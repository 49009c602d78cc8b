#pragma once
// The game's scenes and object templates, registered with the engine by name.

class Scene;

class GameScenes {
public:
    static constexpr const char* MAIN_SCENE = "MainScene";
    static constexpr const char* LOADING_SCENE = "LoadingScene";
    // The scene the game starts on.
    static constexpr const char* FIRST_SCENE = LOADING_SCENE;

    // Registers every scene builder and object template.
    static void RegisterAll();
    static void BuildMainScene(Scene& scene);
    static void BuildLoadingScene(Scene& scene);
};
