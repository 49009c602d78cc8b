#pragma once
// The game's windows, one row each: the name that the trace and scripts use
// (`expect window help open`) and the name of the window's object in the scene. The scene
// builder, the windows' behaviours and the script's lookups all read these rows.

struct GameWindow {
    const char* trace;   // "help", in the trace's "window" events and in scripts
    const char* object;  // "HelpWindow", the object's name in the main scene
};

namespace game_windows {
inline constexpr GameWindow HELP{"help", "HelpWindow"};
inline constexpr GameWindow CONTINUE{"continue", "ContinueWindow"};
inline constexpr GameWindow MESSAGE{"message", "MessageWindow"};
inline constexpr GameWindow INHOUSE{"inhouse", "InHouseAdsWindow"};
inline constexpr GameWindow ENDING{"ending", "EndingWindow"};
inline constexpr GameWindow SETTINGS{"settings", "SettingsWindow"};
inline constexpr GameWindow kAll[] = {HELP, CONTINUE, MESSAGE, INHOUSE, ENDING, SETTINGS};
}  // namespace game_windows
