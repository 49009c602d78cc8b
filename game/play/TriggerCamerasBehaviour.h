#pragma once
// A camera trigger: prepares the camera for the next depth (centres it on the character's column).

#include "game/flow/AbstractBehaviour.h"

class TriggerCamerasBehaviour : public AbstractBehaviour {
public:
    void OnTriggerEnter2D(Collider2D& other) override;
};
