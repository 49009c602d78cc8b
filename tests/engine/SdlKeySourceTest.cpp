// SDL's keyboard and game controller events become keys: injected events for the mapping,
// and SDL's virtual game controller plugged in, pressed and pulled out for the real path.

#include "engine/backend/sdl/SdlKeySource.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/EngineContext.h"
#include "engine/input/Keys.h"

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event ButtonEvent(Uint32 type, int button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

SDL_Event StickEvent(int axis, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return e;
}

// Whether `event` given to a fresh source holds `key` in the next frame.
bool Holds(const SDL_Event& event, Key key) {
    EngineContext::Reset();
    SdlKeySource source;
    source.Handle(event);
    Keys::BeginFrame();
    return Keys::Get(key);
}

}  // namespace

TEST(SdlKeySource, KeysAndButtonsMapToTheGamesKeys) {
    const struct {
        SDL_Event event;
        Key key;
    } cases[] = {
        {KeyEvent(SDL_KEYDOWN, SDLK_LEFT), Key::Left},
        {KeyEvent(SDL_KEYDOWN, SDLK_d), Key::D},
        {KeyEvent(SDL_KEYDOWN, SDLK_SPACE), Key::Space},
        {KeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER), Key::Return},
        {KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), Key::Escape},
        {KeyEvent(SDL_KEYDOWN, SDLK_RALT), Key::RightAlt},
        {ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), Key::PadRight},
        {ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), Key::PadA},
        {ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), Key::PadB},
        {ButtonEvent(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), Key::PadLeftShoulder},
        {StickEvent(SDL_CONTROLLER_AXIS_LEFTX, -20000), Key::StickLeft},
        {StickEvent(SDL_CONTROLLER_AXIS_LEFTX, 20000), Key::StickRight},
    };
    for (const auto& c : cases) EXPECT_TRUE(Holds(c.event, c.key)) << static_cast<int>(c.key);
    // What the game does not listen to holds nothing, and is still taken as a key's event.
    EngineContext::Reset();
    SdlKeySource source;
    EXPECT_TRUE(source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_q)));
    EXPECT_FALSE(Holds(StickEvent(SDL_CONTROLLER_AXIS_LEFTY, -30000), Key::StickLeft));
    SDL_Event mouse{};
    mouse.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(source.Handle(mouse));
}

TEST(SdlKeySource, AHeldKeysRepeatsAreNotPresses) {
    EngineContext::Reset();
    SdlKeySource source;
    source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE));
    Keys::BeginFrame();
    source.Handle(KeyEvent(SDL_KEYUP, SDLK_SPACE));
    source.Handle(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, true));  // a repeat arriving late: not a press
    Keys::BeginFrame();
    EXPECT_TRUE(Keys::GetUp(Key::Space));
    Keys::BeginFrame();
    EXPECT_FALSE(Keys::Get(Key::Space));
}

TEST(SdlKeySource, TheStickHoldsASideFromAFirmPushUntilItIsNearlyBackInTheMiddle) {
    EngineContext::Reset();
    SdlKeySource source;
    const struct {
        int value;
        bool left;
        bool right;
    } steps[] = {
        {-15000, false, false},  // not far enough yet
        {-17000, true, false},
        {-13000, true, false},   // drifting back: still held
        {-11000, false, false},
        {30000, false, true},
        {-30000, true, false},   // straight across: one side goes as the other comes
        {0, false, false},
    };
    for (const auto& s : steps) {
        source.Handle(StickEvent(SDL_CONTROLLER_AXIS_LEFTX, s.value));
        Keys::BeginFrame();
        EXPECT_EQ(Keys::Get(Key::StickLeft), s.left) << s.value;
        EXPECT_EQ(Keys::Get(Key::StickRight), s.right) << s.value;
    }
}

// SDL's virtual joystick, made a game controller, through SDL's own event queue.
class SdlVirtualPad : public ::testing::Test {
protected:
    void SetUp() override {
        EngineContext::Reset();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    }
    void TearDown() override {
        source_.CloseAll();
        if (device_ >= 0) SDL_JoystickDetachVirtual(device_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        device_ = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_, 0) << SDL_GetError();
    }
    // SDL's queued events through the source, then the next frame's keys.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) source_.Handle(e);
        Keys::BeginFrame();
    }
    SDL_Joystick* Opened() const { return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_)); }

    SdlKeySource source_;
    int device_ = -1;
};

TEST_F(SdlVirtualPad, PluggedInItsButtonsPressKeysAndPulledOutWhatItHeldIsLetGo) {
    Attach();
    Pump();  // the device's arrival opens it
    SDL_Joystick* pad = Opened();
    ASSERT_NE(pad, nullptr) << "the source did not open the controller that came";
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1), 0) << SDL_GetError();
    ASSERT_EQ(SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1), 0);
    Pump();
    EXPECT_TRUE(Keys::GetDown(Key::PadA));
    EXPECT_TRUE(Keys::Get(Key::PadLeft));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    Pump();
    EXPECT_TRUE(Keys::GetUp(Key::PadA));
    EXPECT_TRUE(Keys::Get(Key::PadLeft));
    // Pulled out while the d-pad is held: the run stops.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0);
    device_ = -1;
    Pump();
    EXPECT_FALSE(Keys::Get(Key::PadLeft));
}
