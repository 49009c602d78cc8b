#pragma once
// Every text shown in a window or over the stage select and the store addresses, in English and Japanese. The
// language is chosen once, from the system language (Japanese or else English); the game sets
// that to the player's choice in the settings, if any, when it starts. The texts are one table,
// one row {id, English, Japanese} per text (LocalizationManager.cpp, and the catalogue's rows in
// StoreCatalogue.h), checked when it compiles: every id has exactly one row, in both languages.

#include <array>
#include <string>

class LocalizationManager {
public:
    enum TEXT_ID : int {
        HELP_1 = 0, HELP_2, HELP_3, HELP_4,
        URL_IOS_COMPANY, URL_ANDROID_COMPANY, URL_IOS_MOBRA, URL_ANDROID_MOBRA,
        URL_IOS_TIKKAVO, URL_ANDROID_TIKKAVO, URL_IOS_PELDRIX, URL_ANDROID_PELDRIX,
        IN_HOUSE_ADS_BUTTON_CLOSE, IN_HOUSE_ADS_BUTTON_OK,
        IN_HOUSE_ADS_MOBRA_TITLE, IN_HOUSE_ADS_MOBRA_SUB_TITLE,
        IN_HOUSE_ADS_TIKKAVO_TITLE, IN_HOUSE_ADS_TIKKAVO_SUB_TITLE,
        ERROR_1,
        HELP_TITLE, BUTTON_OK, CONTINUE_AD_BUTTON, CONTINUE_CLOSE_BUTTON, TAP_TO_START,
        CLEAR_BANNER,
        // A level's record on stage select ("{0}" stands for the time, or the deaths), the
        // flourish of a new one, and the ending window.
        RECORD_BEST, RECORD_DEATHS, RECORD_ONE_DEATH, RECORD_FLAWLESS, NEW_RECORD,
        ENDING_TITLE, ENDING_MESSAGE, ENDING_TIME, ENDING_DEATHS,
        HINT_JUMP, HINT_STEER,
        // The notice while progress cannot be kept (SaveNoticeBehaviour): a failing save, a
        // save file or folder that may not be used, another copy of the game, no folder.
        SAVE_FAILING, SAVE_NOT_PERMITTED, SAVE_OTHER_COPY, SAVE_NO_FOLDER,
        // The settings window: its title, the captions of its rows, a toggle's two states, the
        // language choices and the note that a language takes effect at the next start.
        SETTINGS_TITLE, SETTINGS_MUSIC, SETTINGS_SOUND, SETTINGS_VIBRATION, SETTINGS_MOTION, SETTINGS_LANGUAGE,
        SETTINGS_ON, SETTINGS_OFF, SETTINGS_LANGUAGE_SYSTEM, SETTINGS_LANGUAGE_EN, SETTINGS_LANGUAGE_JA,
        SETTINGS_LANGUAGE_NOTE,
        // The screen over a phone held sideways.
        TURN_UPRIGHT,
        NUM
    };
    enum LANGUAGE_ID : int { EN = 0, JA = 1, LANGUAGE_NUM = 2 };

    // Made at first use, in the language the system has then (fresh services choose again).
    static LocalizationManager& Instance();

    // The text of an id in the chosen language ("" for an id outside the table).
    const std::string& GetText(int textId) const;
    // The text of an id in a language ("" for an id or a language outside the table).
    static const std::string& TextIn(int languageId, int textId);
    bool IsLanguageId(int lId) const { return lId == _languageId; }
    int LanguageId() const { return _languageId; }

private:
    LocalizationManager();
    // The table's texts, [language][id], made once from its rows.
    static const std::array<std::array<std::string, NUM>, LANGUAGE_NUM>& _LOCALIZED_TEXT_ARY();
    int _languageId = EN;
};
