#pragma once
// Base of the game's windows: closing hides the window and plays the button sound.

#include "engine/core/Behaviour.h"

class BaseWindowBehaviour : public Behaviour {
public:
    virtual void OnClickCloseButton();
};
