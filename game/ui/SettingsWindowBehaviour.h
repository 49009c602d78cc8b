#pragma once
// The settings window, opened from stage select: music, sound effects, vibration (where the
// device has it), reduced motion and the language of the next start. Each toggle stores the
// setting (saved at the frame's end) and applies it at once; the language only takes effect
// when the game starts again.

#include <string>

#include "engine/core/Wire.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "game/ui/BaseWindowBehaviour.h"

class SettingsWindowBehaviour : public BaseWindowBehaviour {
public:
    // The toggles (buttons whose label, a child "Label", shows the state; their plate shows it
    // too) and the language button.
    using Toggle = Wire<GameObject, UiImage, Button>;
    Toggle musicToggle{this, "musicToggle"};
    Toggle soundToggle{this, "soundToggle"};
    Toggle vibrationToggle{this, "vibrationToggle"};  // hidden where there is no vibration
    Toggle motionToggle{this, "motionToggle"};
    Wire<GameObject> languageButton{this, "languageButton"};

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
