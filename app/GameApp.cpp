#include "app/GameApp.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/AutoPlayer.h"
#include "app/GameFrameHooks.h"
#include "app/ScriptRunner.h"
#include "app/TraceWriter.h"
#include "engine/audio/MixingAudioDevice.h"
#include "engine/audio/RecordingAudioDevice.h"
#include "engine/audio/WavWriter.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlAudioDevice.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/backend/sdl/SdlFontRasterizer.h"
#include "engine/backend/sdl/SdlPlatform.h"
#include "engine/backend/sdl/SdlRenderDevice.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/MainLoop.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/WebLink.h"
#include "engine/platform/WindowPlacement.h"
#include "engine/ui/FontRasterizer.h"
#include "game/flow/Define.h"
#include "game/flow/GameController.h"
#include "game/scenes/GameScenes.h"
#include "game/services/SaveManager.h"
#include "game/services/SaveMergeRules.h"
#include "game/stage/MasterDataError.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTablesCheck.h"
#include "game/ui/UiController.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/analytics/AnalyticsService.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef DEPTHRUN_RESOURCE_DIR
#define DEPTHRUN_RESOURCE_DIR "resources"
#endif

namespace {

std::atomic<bool> g_interrupted{false};
bool g_handedOver = false;  // the page hands the game to another tab or window

void OnSignal(int) { g_interrupted = true; }

std::filesystem::path DefaultResources() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const auto beside = exe.parent_path() / "resources";
        if (std::filesystem::is_directory(beside / "Masters", ec)) return beside;
    }
    return DEPTHRUN_RESOURCE_DIR;
}

// How far into a frame a step of work ahead may start, and by when the step is to end (as
// long as its source's last step took): a line of text or a stage piece's picture takes a few
// milliseconds on a slow phone, and the frame keeps room below its 16.7 ms at 60 Hz. After a
// few frames without room, a step may end a little later, still inside the 16.7 ms.
constexpr double kWorkAheadStartsBefore = 0.007;
constexpr double kWorkAheadEndsBefore = 0.012;
constexpr double kWorkAheadWaitedEndsBefore = 0.015;

// A script is a few lines; a bigger file (or /dev/zero) is not read whole.
constexpr std::size_t kMaxScriptBytes = std::size_t{1} << 20;

// The script's text, or nothing with `error` set. A pipe (the shell's `<(...)`) reads too.
std::optional<std::string> ReadScriptFile(const std::string& path, std::string& error) {
    BoundedFile::Result file = BoundedFile::Read(path, kMaxScriptBytes, BoundedFile::Kind::AnyFile);
    if (file.status == BoundedFile::Status::Read) return std::move(file.text);
    error = file.reason;
    return std::nullopt;
}

GameController* FindGameController() {
    Scene* scene = SceneManager::Instance().ActiveScene();
    if (!scene || scene->roots().empty()) return nullptr;
    // The game controller is a root, made last; the page asks every frame, and the whole tree
    // holds every level's stage pieces.
    const auto& roots = scene->roots();
    for (auto root = roots.rbegin(); root != roots.rend(); ++root) {
        if (!(*root)->isDestroyed() && (*root)->tag() == Define::TAG_GAME_CONTROLLER) return (*root)->GetComponent<GameController>();
    }
    return GameController::Find(*roots.front());
}

// The data folder: --data-dir, else SDL's per-user folder; "" (said in one line) when there
// is none, and the game then plays without saving.
std::string ChooseDataDir(const std::string& option) {
    if (!option.empty()) return option;
    std::string why;
    std::string folder = SdlPlatform::PrefPath(&why);
    if (folder.empty()) {
        Log::Warning("No per-user data folder (" + (why.empty() ? std::string("none was given") : why) +
                     "): progress is not saved in this run; --data-dir DIR names a folder for it.");
    }
    return folder;
}

GameProbe MakeProbe() {
    GameProbe probe;
    probe.phase = [] { GameController* gc = FindGameController(); return gc ? gc->Phase() : -1; };
    probe.level = [] { GameController* gc = FindGameController(); return gc ? gc->Level() : 0; };
    probe.depth = [] { GameController* gc = FindGameController(); return gc ? gc->Depth() : 0; };
    return probe;
}

}  // namespace

#ifdef __EMSCRIPTEN__
// Called by the page when another tab or window takes the game over (web/one-copy.js): the game
// ends after its next frame, with the reason "moved", and its end saves the store as every end
// does, before the page lets the other copy read it.
extern "C" EMSCRIPTEN_KEEPALIVE void depthrun_hand_over() { g_handedOver = true; }

// The game's phase now, for the page: its loading screen goes once the game is past its entry.
extern "C" EMSCRIPTEN_KEEPALIVE int depthrun_phase() {
    GameController* gc = FindGameController();
    return gc ? gc->Phase() : -1;
}

namespace {

// Whether one of the game's windows (the help, the settings, the ending, a message) is open or
// the transition panel is wiping.
bool WindowOrWipeShown() {
    Scene* scene = SceneManager::Instance().ActiveScene();
    GameObject* object = scene ? scene->Find("UiController") : nullptr;
    UiController* ui = object ? object->GetComponent<UiController>() : nullptr;
    if (!ui) return false;
    for (GameObject* window : {ui->helpWindow.get(), ui->continueWindow.get(), ui->messageWindow.get(), ui->endingWindow.get(), ui->settingsWindow.get()}) {
        if (window->activeSelf()) return true;
    }
    return !ui->IsTransitionPanelIdel();
}

// At stage select with no window open and no wipe: nothing is under way that a reload would
// cut short.
bool AtQuietStageSelect() {
    GameController* gc = FindGameController();
    return gc && gc->Phase() == phase::STAGE_SELECT && !WindowOrWipeShown();
}

// A change of the store still to be written: a frame without room leaves its save to a later
// one (FrameLoop), and a failed save waits for its retry.
bool SavePending() {
    const SettingsStore& store = SettingsStore::Instance();
    return store.HasUnsavedChanges() && store.Writes();
}

}  // namespace

// For the page, before it reloads into a new build (web/shell.html): at a quiet stage select
// with nothing left to save.
extern "C" EMSCRIPTEN_KEEPALIVE int depthrun_at_quiet_stage_select() {
    return AtQuietStageSelect() && !SavePending() ? 1 : 0;
}

namespace {

// After a frame: once the game has come to a quiet stage select and the store is saved, tells
// the page, with the highest level unlocked (web/shell.html: a waiting new build takes over
// here, and storage is asked to persist once a level is cleared). Once for each arrival.
void TellPageAtStageSelect() {
    static bool told = false;
    if (!AtQuietStageSelect()) {
        told = false;
        return;
    }
    if (told || SavePending()) return;
    told = true;
    const int unlocked = FindGameController()->UnlockedLevel();
    const std::string call = "Module.onStageSelect && Module.onStageSelect(" + std::to_string(unlocked) + ")";
    emscripten_run_script(call.c_str());
}

}  // namespace
#endif

std::unique_ptr<Backend> GameApp::MakeWindow() const {
    auto window = std::make_unique<SdlBackend>(options_.width, options_.height);
    if (MainLoop::kInBrowser) return window;  // the page sizes the canvas
    // On the desktop the window opens as the player left it; --screen still sets its size.
    WindowPlacement placement = WindowPlacement::Load(SettingsStore::Instance(), options_.width, options_.height);
    if (options_.screenGiven) {
        placement.width = options_.width;
        placement.height = options_.height;
    }
    window->SetPlacement(placement);
    return window;
}

std::unique_ptr<Backend> GameApp::MakeBackend() const {
    if (!options_.headless) return MakeWindow();
    auto headless = std::make_unique<HeadlessBackend>(options_.fps, options_.width, options_.height);
    headless->SetDeviceFactory([](int w, int h) -> std::unique_ptr<RenderDevice> {
        std::string error;
        auto device = SdlRenderDevice::CreateOffscreen(w, h, error);
        if (!device) Log::Error(error);
        return device;
    });
    return headless;
}

bool GameApp::SetUpServices(std::string& error) {
    Resources::SetRoot(options_.resources.empty() ? DefaultResources() : std::filesystem::path(options_.resources));
    if (const auto& in = options_.safeArea) Screen::SetInsets({(*in)[0], (*in)[1], (*in)[2], (*in)[3]});
    const std::string dataDir = ChooseDataDir(options_.dataDir);
    SettingsStore& store = SettingsStore::Instance();
    store.Open(dataDir);
    if (dataDir.empty()) store.MarkNoFolder();
    SaveManager::Instance().ClampStoredValues();
    store.SetAfterSave(SdlPlatform::PersistData);
    // A copy that may not write the folder records its events in the trace only.
    analytics::AnalyticsService::Instance().Open(store.Writes() ? dataDir : "");
    const std::uint64_t seed = options_.seed.value_or(static_cast<std::uint64_t>(std::random_device{}()));
    seed_ = seed;
    Random::Seed(seed);
    if (SdlPlatform::kLocalesAreTheSystems) SystemLanguage::SetSource(SdlPlatform::PreferredLanguage);
    if (!options_.headless) WebLink::SetOpener(SdlPlatform::OpenUrl);  // headless runs only log addresses
    // --lang wins over the language the player chose in the settings, which wins over the system's.
    const std::string chosen = options_.lang.empty() ? SaveManager::Instance().Language() : options_.lang;
    if (!chosen.empty()) SystemLanguage::SetOverride(chosen);
    const auto ads = ads::AdNetworkSettings::Parse(options_.ads, error);
    if (!ads) {
        error = "--ads: " + error;
        return false;
    }
    ads::MobileAds::Instance().Configure(*ads, seed);
    return true;
}

int GameApp::Run() {
    const int status = Start();
    if (!session_) trace_.reset();  // else the trace ends with the last frame
    return status;
}

int GameApp::Start() {
    std::string error;
    // A reader that goes away (a closed trace pipe) is a failed write the writer reports, not
    // the end of the game.
    std::signal(SIGPIPE, SIG_IGN);
    // The trace starts first, so that it also shows what setting up reports.
    trace_ = std::make_unique<TraceWriter>();
    if (!options_.trace.empty()) {
        if (!trace_->Open(options_.trace, error)) {
            std::fprintf(stderr, "depthrun: %s\n", error.c_str());
            return 2;
        }
        trace_->Install();
    }
    if (!SetUpServices(error)) {
        std::fprintf(stderr, "depthrun: %s\n", error.c_str());
        return 2;
    }
    try {
        StageTablesCheck::Run();
    } catch (const MasterDataError& fault) {
        std::fprintf(stderr, "depthrun: %s\n", fault.what());
        return 3;
    }
    SaveMergeRules::Register(StageManager::Instance().GetMaxLevel());
    return RunLoop();
}

// What lives while frames run. It stays on the heap because in the browser the frames run
// after Run has returned.
struct GameApp::Session {
    std::unique_ptr<Script> script;
    // Audio outlives the scene: a source stops its music when its scene goes.
    RecordingAudioDevice recordingAudio;
    SdlAudioDevice audio;
    // --audio-out: the mix of every frame, written as it is made.
    MixingAudioDevice mixingAudio;
    WavWriter audioOut;
    std::unique_ptr<Backend> backend;
    GameFrameHooks frameHooks;  // what the loop's hooks point into
    std::unique_ptr<FrameLoop> loop;
    std::unique_ptr<ScriptRunner> runner;
    std::unique_ptr<AutoPlayer> bot;
    double frameSeconds = 0.0;  // unscaled time of the frames run, standstills included
};

GameApp::GameApp(Options options) : options_(std::move(options)) {}
GameApp::~GameApp() = default;

int GameApp::RunLoop() {
    auto session = std::make_unique<Session>();
    if (const int status = LoadScript(*session); status != 0) return status;
    if (const int status = OpenAudio(*session); status != 0) return status;
    session->backend = MakeBackend();
    std::string backendError;
    if (!session->backend->Init(backendError)) {
        AudioDevice::SetCurrent(nullptr);  // the session's device goes with it
        std::fprintf(stderr, "depthrun: %s; watch the game headless with --headless --autoplay\n", backendError.c_str());
        return 4;
    }
    session_ = std::move(session);
    AddFrameHooks(*session_);

    // A closed terminal (SIGHUP) ends the run as Ctrl-C and a kill do: saved, with the trace's
    // tail and its end.
    for (const int sig : {SIGINT, SIGTERM, SIGHUP}) std::signal(sig, OnSignal);
    FontRasterizer::Set(std::make_unique<SdlFontRasterizer>());
    GameScenes::RegisterAll();
    SceneManager::Instance().LoadScene(GameScenes::FIRST_SCENE);
    MainLoop::Run([this] { return RunFrame(); }, [this] { Finish(); });
    return MainLoop::kInBrowser ? 0 : status_;
}

int GameApp::LoadScript(Session& session) const {
    if (options_.script.empty()) return 0;
    std::string error;
    const auto text = ReadScriptFile(options_.script, error);
    auto parsed = text ? ScriptParser::Parse(*text, error) : std::nullopt;
    if (!parsed) {
        std::fprintf(stderr, "depthrun: %s: %s%s\n", options_.script.c_str(), text ? "" : "cannot be read: ",
                     error.c_str());
        return 2;
    }
    if (options_.autoplay && parsed->UsesPointer()) {
        std::fprintf(stderr, "depthrun: %s: with --autoplay a script may only wait, expect and take screenshots\n",
                     options_.script.c_str());
        return 2;
    }
    session.script = std::make_unique<Script>(std::move(*parsed));
    return 0;
}

int GameApp::OpenAudio(Session& session) const {
    if (!options_.audioOut.empty()) {
        std::string error;
        if (!session.audioOut.Open(options_.audioOut, session.mixingAudio.SampleRate(), 2, error)) {
            std::fprintf(stderr, "depthrun: --audio-out: %s\n", error.c_str());
            return 2;
        }
        AudioDevice::SetCurrent(&session.mixingAudio);
    } else if (options_.headless) {
        AudioDevice::SetCurrent(&session.recordingAudio);
    } else if (std::string audioError; session.audio.Open(audioError)) {
        AudioDevice::SetCurrent(&session.audio);
    } else {
        Log::Warning("No sound: " + audioError + ".");
    }
    return 0;
}

void GameApp::AddFrameHooks(Session& session) const {
    session.loop = std::make_unique<FrameLoop>(*session.backend);
    FrameLoop& loop = *session.loop;
    // In a window and the browser, work ahead fits in the frame's room; a headless run does one
    // step of each source a frame, to repeat exactly.
    if (!options_.headless) loop.TimeWorkAhead(kWorkAheadStartsBefore, kWorkAheadEndsBefore, kWorkAheadWaitedEndsBefore);
    if (session.audioOut.IsOpen()) {
        // First in the frame: the sound of the time that has just passed, made of what the
        // frames before asked for, so that an effect asked for in frame k starts at k / fps.
        loop.AddFrameStartHook([&session] {
            if (!session.audioOut.IsOpen()) return;
            if (!session.audioOut.Write(session.mixingAudio.Advance(Time::UnscaledDelta()))) {
                Log::Error("--audio-out: " + session.audioOut.LastError() + "; the rest of the run is not written.");
                session.audioOut.Close();
            }
        });
    }
    if (session.script) {
        session.runner = std::make_unique<ScriptRunner>(std::move(*session.script), options_.script, MakeProbe(), loop);
        loop.AddFrameStartHook([runner = session.runner.get()] { runner->Step(); });
    }
    if (options_.autoplay) {
        session.bot = std::make_unique<AutoPlayer>(
            options_.autoplayMistakes, seed_, options_.autoplayLearn ? AutoPlayer::Knowledge::Learn : AutoPlayer::Knowledge::Route,
            options_.autoplayFallGaps);
        loop.AddFrameStartHook([bot = session.bot.get()] { bot->Step(); });
    }
    session.frameHooks.Install(loop, options_.headless);
}

bool GameApp::RunFrame() {
    FrameLoop& loop = *session_->loop;
    if (!loop.RunFrame()) return false;
#ifdef __EMSCRIPTEN__
    TellPageAtStageSelect();
#endif
    if (g_interrupted) loop.RequestQuit("interrupted");
    if (g_handedOver) loop.RequestQuit("moved");
    // Game time stands still while an ad is open; so that no standstill holds a run for ever,
    // the time it stood still counts against the bound too, on its own.
    session_->frameSeconds += Time::UnscaledDelta();
    if (options_.maxSeconds) {
        const double standstill = session_->frameSeconds - Time::Now();
        if (Time::Now() + 1e-9 >= *options_.maxSeconds || standstill + 1e-9 >= *options_.maxSeconds) {
            loop.RequestQuit("max-seconds");
        }
    }
    return !loop.QuitRequested();
}

void GameApp::Finish() {
    Trace::Emit("end", {{"reason", session_->loop->QuitReason()}});
    SceneManager::Instance().UnloadActive();
    ads::MobileAds::Instance().Shutdown();
    GameFrameHooks::ReleaseClock();
    if (auto* window = dynamic_cast<SdlBackend*>(session_->backend.get()); window && !MainLoop::kInBrowser) {
        window->Placement().Save(SettingsStore::Instance());
    }
    SettingsStore::Instance().Save();  // the placement is stored after the scene's last save, and no frame follows
    if (session_->audioOut.IsOpen() && !session_->audioOut.Close()) {
        Log::Error("--audio-out: " + session_->audioOut.LastError() + ".");
    }
    session_->backend->Shutdown();
    AudioDevice::SetCurrent(nullptr);
    FontRasterizer::Set(nullptr);
    status_ = session_->runner && session_->runner->Failed() ? 1 : 0;
    session_.reset();
    trace_.reset();
}
