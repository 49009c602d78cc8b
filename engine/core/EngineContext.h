#pragma once
// The engine's process-wide state in one struct, the way Dear ImGui keeps its state in one
// context: the clock, the pointer, the random source, the resources and the caches of what
// was loaded from them, the system language, the web-link opener, the screenshot request,
// the trace writer, the audio device, the settings store and the scenes, and what the
// program installed into the engine (the log's sinks, the font rasteriser, a fixed local
// clock, the backend's screen size, the safe area and the system's
// wishes the platform reported). The engine's static functions (Time::Now, Input::GetPointer, Log::Warning, ...)
// and its Instance() accessors work on EngineContext::Current(); nothing else of the engine
// keeps state between calls.
//
// A test gets a fresh engine with EngineContext::Reset(): the current context is destroyed
// and a new one made, so no list of single resets can miss a piece. What the program
// installed (`installed`) moves over into the new context: the log's sinks belong to live
// objects (LogCapture, the trace writer) that remove themselves when they go, the backend
// sets the screen when it is made, and a test installs its fonts and fixes its clock before
// it builds its game.
//
// Destruction order (the members are destroyed in reverse order of declaration): the scenes
// first, while everything their objects use as they go is still there (the audio device,
// the log, the caches); then the settings store; then the plain state. Reset() moves
// `installed` over only after the old scenes are gone, so their last log lines reach the
// sinks.
//
// Left out on purpose: the counters that number textures, drawables and behaviours
// (Texture.cpp, WorldDrawable.cpp, Behaviour.cpp). They only hand out ids that must stay
// unique for the process's life: a renderer keeps textures by id across contexts.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/ContextSlot.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Trace.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Screen.h"

class AnimationController;
class AudioDevice;
class FontRasterizer;
class GameObject;
class SceneManager;
class SettingsStore;
class SpriteSheet;

struct EngineContext {
    // The current context, made at first use.
    static EngineContext& Current();
    // What Reset() carries over into the new context.
    enum class Keep {
        Installed,  // `installed` moves over whole
        Counters,   // a fresh `installed`, but its counters (log sink ids, font generation) go on
    };
    // Destroys the current context and makes a fresh one; `installed` moves over unless
    // `keep` says otherwise.
    static void Reset(Keep keep = Keep::Installed);

    // What the program installed into the engine; kept by Reset() unless it is asked for a
    // fresh one (Keep::Counters), which still goes on counting log sink ids and font
    // generations, so that a capture made before removes only its own sink and a cache keyed
    // by the generation never mistakes a new rasteriser for the old.
    struct Installed {
        struct LogSink {
            int id;
            Log::Sink sink;
        };
        std::vector<LogSink> logSinks;
        int nextLogSinkId = 1;
        LogSeverity consoleThreshold = LogSeverity::Warning;
        ContextSlot<FontRasterizer> fontRasterizer;
        std::uint64_t fontGeneration = 0;  // grows with every FontRasterizer::Set
        std::optional<LocalDateTime> fixedLocalTime;
        int screenWidth = 450;  // the backend's screen, pixels
        int screenHeight = 800;
        SafeInsets safeInsets;  // the safe area's insets the platform reported, pixels
        bool turned = false;    // a phone held sideways, as the platform reported
        bool prefersReducedMotion = false;  // the system's wish for less motion, as reported
    };

    // Time: this frame's clock.
    struct Clock {
        double now = 0.0;
        float delta = 0.0f;
        float unscaledDelta = 0.0f;
        float scale = 1.0f;
        float fixedAlpha = 0.0f;
        std::int64_t frame = 0;
    };

    // Input: the pointer's queued events and this frame's state.
    struct Pointer {
        enum class Kind { Down, Move, Up, UpInPlace };
        struct Event {
            Kind kind;
            Vec2 position;
        };
        std::deque<Event> queue;
        bool down = false;
        bool held = false;
        bool up = false;
        Vec2 position;
        std::function<bool(int)> overUi;
    };

    // Keys: the keyboard's and gamepads' queued presses and releases and this frame's state,
    // one bit per Key.
    struct KeyState {
        struct Event {
            int key;
            bool down;
        };
        std::deque<Event> queue;
        std::uint32_t down = 0;
        std::uint32_t held = 0;
        std::uint32_t up = 0;
    };

    // Resources: the folder, the texts read from it, the names in each of its folders that a
    // lookup listed (each with whether it was a regular file, which a lookup need not ask the
    // file system about) and the registered object templates.
    struct ResourceStore {
        std::filesystem::path root = "resources";
        std::unordered_map<std::string, std::string> texts;
        std::unordered_map<std::string, std::optional<std::unordered_map<std::string, bool>>> folders;
        std::unordered_map<std::string, std::function<std::unique_ptr<GameObject>()>> templates;
    };

    EngineContext() = default;
    explicit EngineContext(Installed kept) : installed(std::move(kept)) {}
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    Installed installed;

    Clock time;
    Pointer input;
    KeyState keys;
    std::mt19937_64 random{20261222u};

    ResourceStore resources;
    std::unordered_map<std::string, std::shared_ptr<const SpriteSheet>> spriteSheets;
    std::unordered_map<std::string, std::shared_ptr<const AnimationController>> animationControllers;
    std::unordered_map<std::string, AudioClipHandle> sounds;
    std::deque<AudioClipHandle> soundsToRender;  // loaded effects still to render, oldest first

    std::string languageOverride;
    std::function<std::string()> languageSource;
    std::function<bool(const std::string&)> webLinkOpener;
    std::vector<std::string> pendingScreenshots;  // in the order asked
    bool noFontReported = false;  // Text reports a missing rasteriser once
    Trace::Writer traceWriter;
    AudioDevice* audioDevice = nullptr;  // not owned

    ContextSlot<SettingsStore> settings;
    ContextSlot<SceneManager> scenes;  // last: destroyed first
};
