#pragma once
// The main scene's overlay, built as scene data: the canvas with the screen controls, the
// level text and buttons, the tap-to-start text, the help, continue and message windows and
// the transition panel; and the UI object templates ("Ui/BlackTile", "Ui/EffectTap").

class GameObject;
class PlayHintBehaviour;
class Scene;
class UiController;

class UiBuilder {
public:
    static void RegisterTemplates();
    // Builds the overlay and fills the UI controller's references.
    static GameObject& Build(Scene& scene, UiController& ui);
    // The play hints built on `canvas` (what Build returned); the caller wires the character
    // and the camera.
    static PlayHintBehaviour& PlayHint(GameObject& canvas);
    // The loading scene: a canvas with the animated loading text; its controller loads
    // `nextScene` in the background.
    static void BuildLoading(Scene& scene, const char* nextScene);
};
