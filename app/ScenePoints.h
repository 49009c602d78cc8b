#pragma once
// Where things of the running game are on screen, for scripts and the bot: the centre of a
// UI object found by name or path, the character, and whether a window is open.

#include <optional>
#include <string>

#include "engine/core/Math.h"

class GameObject;

class ScenePoints {
public:
    // The centre, in screen pixels, of the active object with that name or path
    // ("HelpWindow/CloseButton"); nothing when there is none.
    static std::optional<Vec2> CentreOf(const std::string& path);
    // The same for an object already found.
    static std::optional<Vec2> CentreOf(const GameObject& object);
    // The middle of the character on screen; nothing when it is not shown.
    static std::optional<Vec2> Player();
    // Whether the window called help, continue, message, inhouse or ending is open; nothing
    // for another name.
    static std::optional<bool> IsWindowOpen(const std::string& name);
    // The scene object of that window name, if the scene has it.
    static const char* WindowObjectName(const std::string& name);
    // The windows' names, for messages: "help, continue, message, inhouse, ending".
    static std::string WindowNames();
};
