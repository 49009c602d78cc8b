/*
 * Flips the stored settings when their buttons are pressed and redraws the buttons from the store.
 * Each click handler writes to SaveManager first, then plays the click sound and calls _Refresh,
 * so the buttons show what was stored and not a copy held by the window. Opening and closing are
 * reported to the window trace.
 */
#include "game/ui/SettingsWindowBehaviour.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteSheet.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/services/SaveManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/ButtonInk.h"
#include "game/ui/GameWindows.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/WindowTrace.h"
#include "game/view/SeList.h"

namespace {

using L = LocalizationManager;

// Returns nullptr when the button has no "Label" child or that child has no Text; the callers then
// leave the text alone.
Text* LabelOf(GameObject& button) {
    GameObject* label = button.FindChild("Label");
    return label ? label->GetComponent<Text>() : nullptr;
}

void SetLabel(GameObject& button, int textId) {
    if (Text* text = LabelOf(button)) text->text = L::Instance().GetText(textId);
}

// A toggle's plate: green when on, stone when off, so its state shows without reading it.
void ShowToggle(const SettingsWindowBehaviour::Toggle& toggle, bool on) {
    SetLabel(*toggle, on ? L::SETTINGS_ON : L::SETTINGS_OFF);
    const std::string style = on ? "button_green" : "button_stone";
    if (Text* text = LabelOf(*toggle)) button_ink::Dress(*text, style);
    Button& button = toggle.Get<Button>();
    button.sprites = {SpriteSheets::Frame("Sprites/ui", style), SpriteSheets::Frame("Sprites/ui", style + "_pressed")};
    // The image takes the normal frame of the same set the button just received, so the two agree
    // on the style.
    toggle.Get<UiImage>().sprite = button.sprites.normal;
}

// Any code other than "en" and "ja", the empty one included, reads as the system's language.
int LanguageTextId(const std::string& code) {
    if (code == "en") return L::SETTINGS_LANGUAGE_EN;
    if (code == "ja") return L::SETTINGS_LANGUAGE_JA;
    return L::SETTINGS_LANGUAGE_SYSTEM;
}

void Click() { SoundManager::Instance().PlaySe(SeList::ID_030, 0.0f); }

}  // namespace

void SettingsWindowBehaviour::OnEnable() {
    // Reads the store again at each opening, so a change made while the window was closed shows.
    _Refresh();
    WindowTrace::Changed(game_windows::SETTINGS, true);
}

void SettingsWindowBehaviour::OnDisable() { WindowTrace::Changed(game_windows::SETTINGS, false); }

void SettingsWindowBehaviour::_Refresh() {
    const SaveManager& save = SaveManager::Instance();
    ShowToggle(musicToggle, save.IsMusicOn());
    ShowToggle(soundToggle, save.IsSoundOn());
    ShowToggle(vibrationToggle, save.IsVibrationOn());
    // On means that motion is reduced, not that it plays.
    ShowToggle(motionToggle, save.IsMotionReduced());
    SetLabel(*languageButton, LanguageTextId(save.Language()));
}

void SettingsWindowBehaviour::OnClickMusicToggle() {
    SaveManager& save = SaveManager::Instance();
    // The call with an argument stores, the one without reads.
    save.IsMusicOn(!save.IsMusicOn());
    // Read after the store, so the sound manager gets the new value. Of the toggles, only this one
    // also hands its value on here.
    SoundManager::Instance().MusicOn(save.IsMusicOn());
    Click();
    _Refresh();
}

void SettingsWindowBehaviour::OnClickSoundToggle() {
    SaveManager& save = SaveManager::Instance();
    save.IsSoundOn(!save.IsSoundOn());
    Click();  // heard only when the effects are on now
    _Refresh();
}

void SettingsWindowBehaviour::OnClickVibrationToggle() {
    SaveManager& save = SaveManager::Instance();
    save.IsVibrationOn(!save.IsVibrationOn());
    Click();
    _Refresh();
}

void SettingsWindowBehaviour::OnClickMotionToggle() {
    SaveManager& save = SaveManager::Instance();
    save.IsMotionReduced(!save.IsMotionReduced());
    Click();
    _Refresh();
}

const char* SettingsWindowBehaviour::NextLanguage(const std::string& code) {
    if (code == "en") return "ja";
    if (code == "ja") return "";
    // The empty code and any unknown one go on to "en", so the round can always be entered again.
    return "en";
}

void SettingsWindowBehaviour::OnClickLanguageButton() {
    SaveManager& save = SaveManager::Instance();
    save.Language(NextLanguage(save.Language()));
    Click();
    _Refresh();
}
