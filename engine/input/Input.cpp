/*
 * Turns queued pointer events into one frame's state, kept in the current EngineContext. Producers
 * append to the queue, BeginFrame drains it up to the second real edge, and the getters read the
 * result until the next BeginFrame.
 */
#include "engine/input/Input.h"

#include <utility>

#include "engine/core/EngineContext.h"

namespace {

using State = EngineContext::Pointer;  // the pointer's state lives in the engine's context
using Kind = State::Kind;
using PointerEvent = State::Event;

State& S() { return EngineContext::Current().input; }

}  // namespace

void Input::QueueDown(Vec2 px) { S().queue.push_back({Kind::Down, px}); }
void Input::QueueMove(Vec2 px) { S().queue.push_back({Kind::Move, px}); }
void Input::QueueUp(Vec2 px) { S().queue.push_back({Kind::Up, px}); }
void Input::QueueUp() { S().queue.push_back({Kind::UpInPlace, {}}); }

void Input::BeginFrame() {
    State& s = S();
    // The edges last one frame; held and position carry over.
    s.down = false;
    s.up = false;
    bool edgeSeen = false;
    while (!s.queue.empty()) {
        const PointerEvent e = s.queue.front();
        const bool isEdge = e.kind != Kind::Move;
        if (isEdge) {
            const bool wouldPress = e.kind == Kind::Down;
            if (wouldPress == s.held) {  // press while held or release while up: no edge
                s.queue.pop_front();
                // An ignored press or release still moves the pointer and does not use up the
                // frame's edge.
                if (e.kind != Kind::UpInPlace) s.position = e.position;
                continue;
            }
            // Leaves the event at the front of the queue. With Down, Up, Move queued while the
            // pointer is up, this frame takes Down and the next takes Up and Move.
            if (edgeSeen) break;  // the next edge belongs to the next frame
            edgeSeen = true;
        }
        s.queue.pop_front();
        if (e.kind != Kind::UpInPlace) s.position = e.position;
        if (e.kind == Kind::Down) {
            s.down = true;
            s.held = true;
        } else if (e.kind == Kind::Up || e.kind == Kind::UpInPlace) {
            s.up = true;
            s.held = false;
        }
    }
}

bool Input::GetPointerDown() { return S().down; }
bool Input::GetPointer() { return S().held; }
bool Input::GetPointerUp() { return S().up; }
Vec2 Input::PointerPosition() { return S().position; }
int Input::FirstTouchFingerId() { return TouchCount() > 0 ? 0 : -1; }
// The release frame still counts as a touch, so a consumer can ask about finger 0 as it lifts.
int Input::TouchCount() { return (S().held || S().up) ? 1 : 0; }

bool Input::IsPointerOverUi(int fingerId) {
    const auto& test = S().overUi;
    return test ? test(fingerId) : false;
}

void Input::SetPointerOverUiTest(std::function<bool(int)> test) { S().overUi = std::move(test); }

