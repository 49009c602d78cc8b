/*
 * Turns SDL keyboard and controller events into downs and ups queued on Keys. Handle picks a
 * handler by event type, and two lookup functions map SDL's codes to Key values; a code they don't
 * map is dropped, though the event still counts as taken. Stick positions become presses through
 * two remembered flags, so a stream of axis events queues a key just when its state changes. The
 * opened controllers are kept in one list, filled and emptied by the plug and unplug events.
 */
#include "engine/backend/sdl/SdlKeySource.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/input/Keys.h"

namespace {

std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_w: return Key::W;
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_F11: return Key::F11;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

std::optional<Key> ButtonOf(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return Key::PadLeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Key::PadRightShoulder;
        default: return std::nullopt;
    }
}

// What Close lets go when a controller leaves. A pad key added to ButtonOf or HandleStick belongs
// here too, or it would stay down after an unplug.
constexpr Key kPadKeys[] = {Key::PadLeft, Key::PadRight, Key::PadUp, Key::PadDown, Key::PadA,
                            Key::PadB, Key::PadLeftShoulder, Key::PadRightShoulder, Key::StickLeft, Key::StickRight};

}  // namespace

bool SdlKeySource::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(event); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: HandleButton(event); return true;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) HandleStick(event.caxis.value);
            return true;
        case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); return true;
        default: return false;
    }
}

void SdlKeySource::HandleKey(const SDL_Event& event) {
    if (event.key.repeat) return;  // a held key's repeats are not presses
    const std::optional<Key> key = KeyOf(event.key.keysym.sym);
    if (!key) return;
    if (event.type == SDL_KEYDOWN) {
        Keys::QueueDown(*key);
    } else {
        Keys::QueueUp(*key);
    }
}

void SdlKeySource::HandleButton(const SDL_Event& event) {
    const std::optional<Key> key = ButtonOf(event.cbutton.button);
    if (!key) return;
    if (event.type == SDL_CONTROLLERBUTTONDOWN) {
        Keys::QueueDown(*key);
    } else {
        Keys::QueueUp(*key);
    }
}

// Two thresholds keep a stick resting near the limit from flickering. At 17000 the right side is
// pressed, at 13000 it is still held, and at 11000 it is released; coming up from rest, 13000
// presses nothing.
void SdlKeySource::HandleStick(int value) {
    const auto set = [](bool& held, bool now, Key key) {
        if (held == now) return;
        held = now;
        if (now) {
            Keys::QueueDown(key);
        } else {
            Keys::QueueUp(key);
        }
    };
    set(stickLeft_, stickLeft_ ? value < -kStickRelease : value < -kStickPress, Key::StickLeft);
    set(stickRight_, stickRight_ ? value > kStickRelease : value > kStickPress, Key::StickRight);
}

// SDL's added event carries a device index, while the removed event carries an instance id, so
// Open and Close take different numbers.
void SdlKeySource::Open(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    // SDL returns the same pointer for a controller that is already open, so each one is listed
    // once and a single close in Close or CloseAll is enough.
    if (std::find(pads_.begin(), pads_.end(), pad) != pads_.end()) {
        SDL_GameControllerClose(pad);  // opened before (SDL counts the opens)
        return;
    }
    pads_.push_back(pad);
}

void SdlKeySource::Close(int instanceId) {
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(instanceId);
    const auto it = std::find(pads_.begin(), pads_.end(), pad);
    if (pad && it != pads_.end()) {
        SDL_GameControllerClose(pad);
        pads_.erase(it);
    }
    // What the pads held is let go: a pad pulled out mid-run stops the run.
    for (Key key : kPadKeys) Keys::QueueUp(key);
    // Matches the stick ups just queued, so a later push past the press threshold counts as a new
    // press.
    stickLeft_ = false;
    stickRight_ = false;
}

// Emptying the list lets the destructor call this again without closing a controller twice. No key
// ups are queued here.
void SdlKeySource::CloseAll() {
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}
