#pragma once
// Reports a game window opening or closing to the trace ("window" events).

#include "game/ui/GameWindows.h"

class WindowTrace {
public:
    static void Changed(const GameWindow& window, bool open);
};
