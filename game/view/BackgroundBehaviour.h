#pragma once
// Holds the six background layers and their declared heights; no logic.

#include "engine/core/Behaviour.h"

class BackgroundBehaviour : public Behaviour {
public:
    GameObject* Bg0 = nullptr;
    GameObject* Bg1 = nullptr;
    GameObject* Bg2 = nullptr;
    GameObject* Bg3 = nullptr;
    GameObject* Bg4 = nullptr;
    GameObject* Bg5 = nullptr;

    static constexpr float BG_0_POS_Y = -15.0f;
    static constexpr float BG_1_POS_Y = -13.0f;
    static constexpr float BG_2_POS_Y = -10.0f;
    static constexpr float BG_3_POS_Y = -3.0f;
    static constexpr float BG_4_POS_Y = 4.0f;
    static constexpr float BG_5_POS_Y = 15.0f;
};
