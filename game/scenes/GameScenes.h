#pragma once
// The game's scenes and object templates, registered with the engine by name.

class Scene;

class GameScenes {
public:
    static constexpr const char* MAIN_SCENE = "MainScene";
    // The scene the game starts on.
    static constexpr const char* FIRST_SCENE = MAIN_SCENE;

    // Registers every scene builder and object template.
    static void RegisterAll();
    static void BuildMainScene(Scene& scene);
};
