/*
 * Routes key presses each frame to one place: the topmost open window or, with none open, the
 * handler for the play or stage select phase; in other phases they do nothing. Window and level
 * keys end in a click on a Button, while run, jump and start keys end in bits set on the
 * InputManager. Update tests what covers the game first and returns at the first hit, so a key
 * that closes a window does not also move the character.
 */
#include "game/ui/KeyInputBehaviour.h"

#include <initializer_list>

#include "engine/core/GameObject.h"
#include "engine/input/Keys.h"
#include "engine/ui/Button.h"
#include "game/flow/GameState.h"
#include "game/flow/Phase.h"
#include "game/play/InputManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/GameWindows.h"
#include "game/ui/UiController.h"
#include "game/view/SeList.h"

namespace {

constexpr std::initializer_list<Key> kLeft{Key::Left, Key::A, Key::PadLeft, Key::StickLeft};
constexpr std::initializer_list<Key> kRight{Key::Right, Key::D, Key::PadRight, Key::StickRight};
constexpr std::initializer_list<Key> kJump{Key::Space, Key::Up, Key::W, Key::PadA};
// Unlike the run keys, these leave out the stick and add the shoulders: a stick push turns no
// page, and a shoulder does not run.
constexpr std::initializer_list<Key> kPrev{Key::Left, Key::A, Key::PadLeft, Key::PadLeftShoulder};
constexpr std::initializer_list<Key> kNext{Key::Right, Key::D, Key::PadRight, Key::PadRightShoulder};
constexpr std::initializer_list<Key> kClose{Key::Escape, Key::PadB};

bool AnyDown(std::initializer_list<Key> keys) {
    for (Key k : keys) {
        if (Keys::GetDown(k)) return true;
    }
    return false;
}

bool AnyHeld(std::initializer_list<Key> keys) {
    for (Key k : keys) {
        if (Keys::Get(k)) return true;
    }
    return false;
}

// Enter taps the screen unless Alt is held (Alt+Enter is the window's fullscreen key).
bool StartPressed() {
    const bool alt = Keys::Get(Key::LeftAlt) || Keys::Get(Key::RightAlt);
    return (Keys::GetDown(Key::Return) && !alt) || Keys::GetDown(Key::Space) || Keys::GetDown(Key::PadA);
}

bool IsWindow(const GameObject& object) {
    for (const GameWindow& w : game_windows::kAll) {
        if (object.name() == w.object) return true;
    }
    return false;
}

// Clicks the button on `object` as a tap on it would, when it is shown and can be pressed;
// false when it cannot.
bool Click(GameObject* object) {
    // A null object, an inactive one and one without a Button all give a null button here, so
    // callers can pass on a failed name lookup unchecked.
    Button* button = object && object->activeInHierarchy() ? object->GetComponent<Button>() : nullptr;
    if (!button || !button->IsInteractableNow()) return false;
    button->Click();
    return true;
}

bool ClickChild(const GameObject& root, const char* name) { return Click(root.FindChild(name)); }

}  // namespace

void KeyInputBehaviour::Start() { _lastPressed = 0; }

void KeyInputBehaviour::Update() {
    // The lookup repeats each frame until it succeeds, and no key acts before that.
    if (!_gc) _gc = FindGameController(gameObject());
    if (!_gc) return;
    if (adOverlay->activeInHierarchy()) return;
    if (_gc->IsTurned()) return;  // the screen that asks to turn the phone covers the game
    if (!ui->IsTransitionPanelIdel()) return;
    if (GameObject* window = TopWindow(*canvas)) {
        _UpdateWindow(*window);
        return;
    }
    switch (_gc->Phase()) {
        case phase::PLAY: _UpdatePlay(); break;
        case phase::STAGE_SELECT: _UpdateStageSelect(); break;
        default: break;
    }
}

GameObject* KeyInputBehaviour::TopWindow(const GameObject& canvas) {
    const auto& children = canvas.children();
    // Later siblings are drawn over earlier ones, so the walk from the back meets the topmost open
    // window first.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->activeInHierarchy() && IsWindow(**it)) return it->get();
    }
    return nullptr;
}

void KeyInputBehaviour::_UpdateWindow(GameObject& window) {
    if (AnyDown(kClose)) {
        // OkButton is also tried when CloseButton exists but is hidden or cannot be pressed now.
        if (!ClickChild(window, "CloseButton")) ClickChild(window, "OkButton");
    } else if (AnyDown(kPrev)) {
        ClickChild(window, "PrevButton");
    } else if (AnyDown(kNext)) {
        ClickChild(window, "NextButton");
    }
}

void KeyInputBehaviour::_UpdateStageSelect() {
    if (AnyDown(kPrev)) {
        Click(ui->prevButton);
    } else if (AnyDown(kNext)) {
        Click(ui->nextButton);
    } else if (StartPressed()) {
        // The tap on the open screen: any screen bit starts, with the tap's sound.
        InputManager::Instance().SetKeyEvent(InputManager::KEY_RIGHT);
        SoundManager::Instance().PlaySe(SeList::ID_031, 0.0f);
    }
}

void KeyInputBehaviour::_UpdatePlay() {
    InputManager& input = InputManager::Instance();
    const int dir = _RunDirection();
    // A run bit is set again in each frame of the hold, a jump bit only in the frame of the press.
    if (dir < 0) input.SetKeyEvent(InputManager::KEY_LEFT);
    if (dir > 0) input.SetKeyEvent(InputManager::KEY_RIGHT);
    if (AnyDown(kJump)) input.SetKeyEvent(InputManager::KEY_JUMP);
}

int KeyInputBehaviour::_RunDirection() {
    // Presses are noted before the held keys are read, so the newest one decides at once. Holding
    // left and then pressing right gives +1; letting go of right gives -1 again, as left alone is
    // held. If both go down in one frame, right wins because it is stored second.
    if (AnyDown(kLeft)) _lastPressed = -1;
    if (AnyDown(kRight)) _lastPressed = +1;
    const bool left = AnyHeld(kLeft);
    const bool right = AnyHeld(kRight);
    if (left && right) return _lastPressed;
    return left ? -1 : (right ? +1 : 0);
}
