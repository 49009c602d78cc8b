// The store's save at a frame's end: in the frame that changed it when untimed, and, timed,
// in the first frame with room left at its end, FrameLoop::kMaxSaveWaitFrames later at the
// latest; the background's save is never put off.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/SettingsStore.h"
#include "tests/support/TestGame.h"

namespace fs = std::filesystem;

namespace {

// Far above what a frame of this tiny scene costs, so that only the busy frames pass it.
constexpr double kRoomSeconds = 0.05;

// Writes the store in the frames marked for it, and takes longer than the room in the frames
// marked busy.
class Writer : public Behaviour {
public:
    std::vector<bool> writes;
    std::vector<bool> busy;
    void Update() override {
        if (frame_ < writes.size() && writes[frame_]) SettingsStore::Instance().SetInt("n", static_cast<int>(frame_) + 1);
        if (frame_ < busy.size() && busy[frame_]) std::this_thread::sleep_for(std::chrono::duration<double>(kRoomSeconds * 1.2));
        ++frame_;
    }

private:
    std::size_t frame_ = 0;
};

struct FrameSaveFixture : ::testing::Test {
    fs::path dir;
    Writer* writer = nullptr;

    void SetUp() override {
        ResetAllServices();
        dir = fs::temp_directory_path() / ("depthrun-frame-save-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        SettingsStore::Instance().Open(dir);
        SceneManager::Instance().Register("T", [this](Scene& s) { writer = &s.CreateObject("Writer").AddComponent<Writer>(); });
        SceneManager::Instance().LoadScene("T");
        SceneManager::Instance().ApplyPendingLoad();
    }
    void TearDown() override {
        EngineContext::Reset();
        fs::remove_all(dir);
    }
    // Runs the frames, the application going to the background at the start of frame
    // `background`; for each, whether the store was still unsaved at its end.
    static std::vector<bool> Run(std::size_t frames, bool timed, std::size_t background) {
        HeadlessBackend backend{60, 450, 800};
        FrameLoop loop{backend};
        if (timed) loop.TimeWorkAhead(kRoomSeconds, 2 * kRoomSeconds, 2 * kRoomSeconds);
        std::vector<bool> unsaved;
        for (std::size_t i = 0; i < frames; ++i) {
            if (i == background) backend.QueueApplicationPause(true);
            loop.RunFrame();
            unsaved.push_back(SettingsStore::Instance().HasUnsavedChanges());
        }
        return unsaved;
    }
};

constexpr std::size_t kWait = FrameLoop::kMaxSaveWaitFrames;
constexpr std::size_t kNever = ~std::size_t{0};

// `count` frames, true at the given ones (or at all but them with `rest`).
std::vector<bool> Frames(std::size_t count, std::vector<std::size_t> at, bool rest = false) {
    std::vector<bool> frames(count, rest);
    for (std::size_t i : at) frames[i] = !rest;
    return frames;
}

// Unsaved from frame `from` through `to` (not included).
std::vector<bool> Unsaved(std::size_t count, std::size_t from, std::size_t to) {
    std::vector<bool> frames(count, false);
    for (std::size_t i = from; i < to; ++i) frames[i] = true;
    return frames;
}

}  // namespace

TEST_F(FrameSaveFixture, AChangeIsSavedInItsFrameOrTimedInTheFirstWithRoomAFewLaterAtMost) {
    struct Case {
        const char* what;
        bool timed;
        std::vector<bool> writes;
        std::vector<bool> busy;
        std::vector<bool> unsaved;  // at each frame's end
        std::size_t background = kNever;  // the frame at whose start the application goes
    };
    const std::vector<Case> cases = {
        {"untimed, a busy frame", false, {true, false, false}, {true, false, false}, {false, false, false}},
        {"timed, room left", true, {true, false, false}, {false, false, false}, {false, false, false}},
        {"timed, the next frame has room", true, {true, false, false}, {true, false, false}, {true, false, false}},
        {"timed, never room", true, Frames(kWait + 2, {0}), Frames(kWait + 2, {}, true), Unsaved(kWait + 2, 0, kWait)},
        {"timed, written again while waiting", true, {true, true, false}, {true, true, false}, {true, true, false}},
        {"timed, never room, to the background", true, {true, false, false}, {true, true, true}, {true, false, false}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writer->writes = c.writes;
        writer->busy = c.busy;
        EXPECT_EQ(Run(c.writes.size(), c.timed, c.background), c.unsaved);
        TearDown();
        SetUp();
    }
}
