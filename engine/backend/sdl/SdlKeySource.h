#pragma once
// Turns SDL's keyboard and game controller events into Keys: the keys the game listens to,
// without repeats; each game controller's d-pad, A, B and shoulders, and its left stick pushed
// to a side. Controllers are opened as they are plugged in and closed as they go; one that
// goes releases what it held.

#include <vector>

union SDL_Event;
struct _SDL_GameController;

class SdlKeySource {
public:
    SdlKeySource() = default;
    SdlKeySource(const SdlKeySource&) = delete;
    SdlKeySource& operator=(const SdlKeySource&) = delete;
    ~SdlKeySource() { CloseAll(); }

    // Takes the event when it is a key's or a controller's; false for any other.
    bool Handle(const SDL_Event& event);
    void CloseAll();

    // The stick's push beyond which it counts as held to a side, and the one below which it
    // lets go again (out of SDL's -32768 ... 32767).
    static constexpr int kStickPress = 16000;
    static constexpr int kStickRelease = 12000;

private:
    void HandleKey(const SDL_Event& event);
    void HandleButton(const SDL_Event& event);
    void HandleStick(int value);
    void Open(int deviceIndex);
    void Close(int instanceId);

    std::vector<_SDL_GameController*> pads_;
    bool stickLeft_ = false;
    bool stickRight_ = false;
};
