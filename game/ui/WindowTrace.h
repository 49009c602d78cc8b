#pragma once
// Reports a game window opening or closing to the trace ("window" events).

class WindowTrace {
public:
    static void Changed(const char* name, bool open);
};
