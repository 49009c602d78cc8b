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
#include "engine/core/Wire.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "game/flow/AbstractBehaviour.h"
#include "game/play/PlayHintRules.h"

class Camera;
class PlayerBehaviour;
class Text;

class PlayHintBehaviour : public AbstractBehaviour {
public:
    // Scene data: the character and the camera that shows it.
    Wire<PlayerBehaviour> player{this, "player"};
    Wire<Camera> mainCamera{this, "mainCamera"};
    // The hint's parts: `marker` holds them all and is active only while a hint shows; its
    // pivot follows the character's drawn centre. The rest lie under it, in canvas units.
    // Each part is an image with a rectangle.
    using Part = Wire<GameObject, RectTransform, UiImage>;
    Wire<GameObject, RectTransform> marker{this, "marker"};
    Part finger{this, "finger"};          // a finger, its tip at its pivot
    Part press{this, "press"};            // the ring of a press under the fingertip
    Part arrowLeft{this, "arrowLeft"};    // the steer's two directions
    Part arrowRight{this, "arrowRight"};
    Wire<Text> label{this, "label"};      // on an object with a rectangle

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
