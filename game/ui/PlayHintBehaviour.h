#pragma once
// The play hints that teach each move where it is first needed: "TAP HERE TO JUMP" with a
// finger tapping the character when it pushes against a step it could jump onto, and "HOLD
// LEFT OR RIGHT" with a finger sliding to the side when the player has not moved for a while
// (PlayHintRules decides when). Drawn on the UI canvas at the character, never a raycast
// target, so the tap it asks for reaches the character. Each showing and hiding is a trace
// event {"ev":"hint","name":"jump"|"steer","shown":true|false}; the player's own jumps and
// steers are counted in the store (SaveManager::HintJumpCount, HintSteerCount) up to the
// count at which that hint never shows again.

#include <optional>

#include "engine/core/Math.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/play/PlayHintRules.h"

class Camera;
class PlayerBehaviour;
class Text;

class PlayHintBehaviour : public AbstractBehaviour {
public:
    // Scene data: the character and the camera that shows it.
    PlayerBehaviour* player = nullptr;
    Camera* mainCamera = nullptr;
    // The hint's parts: `marker` holds them all and is active only while a hint shows; its
    // pivot follows the character's drawn centre. The rest lie under it, in canvas units.
    GameObject* marker = nullptr;
    GameObject* finger = nullptr;      // a finger, its tip at its pivot
    GameObject* press = nullptr;       // the ring of a press under the fingertip
    GameObject* arrowLeft = nullptr;   // the steer's two directions
    GameObject* arrowRight = nullptr;
    Text* label = nullptr;
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"player", player}, {"mainCamera", mainCamera}, {"marker", marker}, {"finger", finger},
                {"press", press}, {"arrowLeft", arrowLeft}, {"arrowRight", arrowRight}, {"label", label}};
    }

    // After the character has moved on this frame's keys (latched early in the frame,
    // KeyLatchBehaviour): it sees the keys and the motion the character saw.
    int ExecutionOrder() const override { return 500; }
    void Start() override;
    void Update() override;

    // The hint showing now (PlayHintRules::HINT).
    int Shown() const { return _rules ? _rules->Shown() : PlayHintRules::NONE; }
    // Trace name of a hint: "jump" or "steer".
    static const char* HintName(int hint);

private:
    PlayHintRules::Sense _Sense() const;
    void _Apply(const PlayHintRules::Change& change);
    void _Place();
    void _Pose(float t, float unit);
    void _PoseJump(float t, float unit);
    void _PoseSteer(float t, float unit);
    void _PoseFinger(Vec2 tip, bool pressed, float pressedFor, float alpha);

    std::optional<PlayHintRules> _rules;
    float _time = 0.0f;  // seconds since the hint came up
};
