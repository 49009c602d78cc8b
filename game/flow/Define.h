#pragma once
// Game-wide constants: scene-object tags, resource folders, the proportions of the game
// area (world units) and the z layers of the two cameras' worlds (smaller z is nearer).

class Define {
public:
    static constexpr const char* TAG_GAME_CONTROLLER = "GameController";
    static constexpr const char* TAG_PLAYER = "Player";

    static constexpr const char* PATH_MASTERS = "Masters/";
    static constexpr const char* PATH_PREFABS = "Prefabs/";

    // Half the width of the game area; the width unit of the screen fitting.
    static constexpr float GAME_AREA_FIX_X = 9.0f;
    // Smallest and largest half-height of the game area.
    static constexpr float GAME_AREA_MIN_Y = 12.0f;
    static constexpr float GAME_AREA_MAX_Y = 20.0f;

    // Main world. The character is nearer than everything of the stage and the title logo, so
    // that nothing hides it (a continue on a start piece brings it up through the logo); only
    // the diamond, the effects and the death flash lie in front of it.
    static constexpr float Z_ORDER_MAIN_CAMERA = -100.0f;
    static constexpr float Z_ORDER_MAIN_FLASH = -99.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_FRONT_ANIM = 0.0f;
    static constexpr float Z_ORDER_MAIN_EFFECTS = 1.0f;
    static constexpr float Z_ORDER_MAIN_PLAYER = 5.0f;
    static constexpr float Z_ORDER_MAIN_LOGO = 10.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_FRONT_DECO = 11.0f;
    static constexpr float Z_ORDER_MAIN_DUMMY_PLAYER = 20.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_BLOCKS = 30.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_NEEDLES = 31.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_BACK_ANIM = 40.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_BACK_DECO_A = 41.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_BACK_DECO_B = 42.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_BACK_DECO_C = 43.0f;
    static constexpr float Z_ORDER_MAIN_STAGE_TRIGGER = 50.0f;
    // A look's back wall, behind everything of the stage and in front of the background world.
    static constexpr float Z_ORDER_MAIN_STAGE_BACK_WALL = 60.0f;

    // Background world.
    static constexpr float Z_ORDER_BG_CAMERA = -100.0f;
    static constexpr float Z_ORDER_BG_d0 = 0.0f;
    static constexpr float Z_ORDER_BG_d1 = 1.0f;
    static constexpr float Z_ORDER_BG_d2 = 2.0f;
    static constexpr float Z_ORDER_BG_d3 = 3.0f;
    static constexpr float Z_ORDER_BG_d4 = 4.0f;
    static constexpr float Z_ORDER_BG_d5 = 5.0f;
};
