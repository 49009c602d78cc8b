#pragma once
// The settings window, opened from stage select: music, sound effects, vibration (where the
// device has it), reduced motion and the language of the next start. Each toggle stores the
// setting (saved at the frame's end) and applies it at once; the language only takes effect
// when the game starts again.

#include <string>

#include "game/ui/BaseWindowBehaviour.h"

class Text;

class SettingsWindowBehaviour : public BaseWindowBehaviour {
public:
    // The toggles (buttons whose label shows the state) and the language button.
    GameObject* musicToggle = nullptr;
    GameObject* soundToggle = nullptr;
    GameObject* vibrationToggle = nullptr;  // hidden where there is no vibration
    GameObject* motionToggle = nullptr;
    GameObject* languageButton = nullptr;
    // Set by the scene builder; checked by ValidateWiring after the build.
    std::vector<RequiredRef> RequiredRefs() const override {
        return {{"musicToggle", musicToggle}, {"soundToggle", soundToggle}, {"vibrationToggle", vibrationToggle},
                {"motionToggle", motionToggle}, {"languageButton", languageButton}};
    }

    void OnEnable() override;
    void OnDisable() override;

    void OnClickMusicToggle();
    void OnClickSoundToggle();
    void OnClickVibrationToggle();
    void OnClickMotionToggle();
    // The next language: the system's, English, Japanese, and round again.
    void OnClickLanguageButton();

    // The language after `code` in the button's round ("" → "en" → "ja" → "").
    static const char* NextLanguage(const std::string& code);

private:
    // Shows every setting's stored state on its button.
    void _Refresh();
};
