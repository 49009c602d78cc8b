/*
 * Pairs six wired scene objects with constant y positions; the constants are only declared here,
 * and nothing in the class applies them to the objects.
 */
#pragma once
// Holds the six background layers and their declared heights; no logic.

#include "engine/core/Behaviour.h"
#include "engine/core/Wire.h"

class BackgroundBehaviour : public Behaviour {
public:
    Wire<GameObject> Bg0{this, "Bg0"};
    Wire<GameObject> Bg1{this, "Bg1"};
    Wire<GameObject> Bg2{this, "Bg2"};
    Wire<GameObject> Bg3{this, "Bg3"};
    Wire<GameObject> Bg4{this, "Bg4"};
    Wire<GameObject> Bg5{this, "Bg5"};

    // Heights rise with the index in uneven steps of 2, 3, 7, 7 and 11.
    static constexpr float BG_0_POS_Y = -15.0f;
    static constexpr float BG_1_POS_Y = -13.0f;
    static constexpr float BG_2_POS_Y = -10.0f;
    static constexpr float BG_3_POS_Y = -3.0f;
    static constexpr float BG_4_POS_Y = 4.0f;
    static constexpr float BG_5_POS_Y = 15.0f;
};
