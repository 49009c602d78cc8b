#include "engine/input/Keys.h"

#include <cctype>
#include <string>

#include "engine/core/EngineContext.h"

namespace {

using State = EngineContext::KeyState;  // the keys' state lives in the engine's context

State& S() { return EngineContext::Current().keys; }

std::uint32_t Bit(Key key) { return std::uint32_t{1} << static_cast<int>(key); }

static_assert(static_cast<int>(Key::Count) <= 32, "the key state holds one bit per key");

struct KeyName {
    const char* name;
    Key key;
};

constexpr KeyName kNames[] = {
    {"Left", Key::Left},   {"Right", Key::Right},   {"Up", Key::Up},         {"Down", Key::Down},
    {"A", Key::A},         {"D", Key::D},           {"W", Key::W},           {"Space", Key::Space},
    {"Return", Key::Return}, {"Escape", Key::Escape}, {"F11", Key::F11},     {"Left Alt", Key::LeftAlt},
    {"Right Alt", Key::RightAlt},
};

// The name without spaces, in lower case: "Left Alt", "LeftAlt" and "leftalt" are one name.
std::string Folded(std::string_view name) {
    std::string out;
    for (const char c : name) {
        if (c != ' ') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

}  // namespace

void Keys::QueueDown(Key key) { S().queue.push_back({static_cast<int>(key), true}); }
void Keys::QueueUp(Key key) { S().queue.push_back({static_cast<int>(key), false}); }

void Keys::BeginFrame() {
    State& s = S();
    s.down = 0;
    s.up = 0;
    while (!s.queue.empty()) {
        const State::Event e = s.queue.front();
        const std::uint32_t bit = std::uint32_t{1} << e.key;
        if (e.down == ((s.held & bit) != 0)) {  // a press while held or a release while up: no edge
            s.queue.pop_front();
            continue;
        }
        if ((s.down | s.up) & bit) break;  // this key's next edge belongs to the next frame
        s.queue.pop_front();
        if (e.down) {
            s.down |= bit;
            s.held |= bit;
        } else {
            s.up |= bit;
            s.held &= ~bit;
        }
    }
}

bool Keys::GetDown(Key key) { return (S().down & Bit(key)) != 0; }
bool Keys::Get(Key key) { return (S().held & Bit(key)) != 0; }
bool Keys::GetUp(Key key) { return (S().up & Bit(key)) != 0; }

std::optional<Key> Keys::FromName(std::string_view name) {
    const std::string folded = Folded(name);
    for (const KeyName& entry : kNames) {
        if (!folded.empty() && folded == Folded(entry.name)) return entry.key;
    }
    return std::nullopt;
}
