#pragma once
// Latches the input keys once per frame, early in the Updates: after the pointer has made its
// key bits for the frame (InputBehaviour) and before anything that reads them, so the character
// moves on a slide in the frame that read it. Sits beside the game controller.

#include "engine/core/Behaviour.h"
#include "game/play/InputManager.h"

class KeyLatchBehaviour : public Behaviour {
public:
    int ExecutionOrder() const override { return InputManager::LATCH_ORDER; }
    void Update() override;
};
