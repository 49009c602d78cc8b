/*
 * Checks what EngineContext::Reset clears and what it leaves, by changing the engine's static
 * services, resetting, and reading them back through the same static calls. A plain reset drops
 * the game's state, such as scenes, settings, time and queued input, but keeps what the program
 * installed: log sinks, font, clock and screen. With Keep::Counters the installed things go too,
 * while the font generation and the sink ids run on. The tests share one current context, so each
 * begins with a reset and undoes whatever would outlive it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/SoundBank.h"
#include "engine/core/Behaviour.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/input/Input.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/platform/WebLink.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/FontRasterizer.h"

namespace {

// The tests compare only the installed pointer and the generation, so the metrics and the empty
// image are never looked at.
class NoGlyphs : public FontRasterizer {
public:
    int MeasureWidth(std::string_view, FontFamily, int) override { return 0; }
    int LineHeight(FontFamily, int pixelSize) override { return pixelSize; }
    Image RasterizeLine(std::string_view, FontFamily, int) override { return {}; }
};

// A behaviour whose destruction logs, as objects of a scene may when the scene goes.
class LogsWhenDestroyed : public Behaviour {
public:
    // Runs while the reset takes the scene down, so the line is counted only if a sink is still
    // attached at that moment.
    ~LogsWhenDestroyed() override { Log::Warning("going"); }
};

}  // namespace

// The first half moves each service off its default and the second half reads them back, so a
// service that kept its old value fails on its own line.
TEST(EngineContext, AResetForgetsEveryPieceOfEngineState) {
    EngineContext::Reset();
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    const AudioClipHandle before = SoundBank::Load("Sounds/se_001");
    // The opener counts its calls and reports success; a count still at 0 after the later Open
    // shows that it was no longer installed.
    int opened = 0;
    WebLink::SetOpener([&opened](const std::string&) { return ++opened > 0; });
    Screenshot::Request("never.png");
    SystemLanguage::SetOverride("ja");
    Trace::SetWriter([](const char*, const Trace::Fields&) {});
    Time::SetScale(0.5f);
    Time::BeginFrame(0.1);
    // Left in the queue on purpose: if the queue outlived the reset, the BeginFrame further down
    // would turn this press into a held pointer.
    Input::QueueDown({10, 10});
    SettingsStore::Instance().SetInt("k", 3);
    SceneManager::Instance().Register("s", [](Scene&) {});
    Random::Seed(7);
    const float drawAfterSeven = Random::Value();

    EngineContext::Reset();
    Resources::SetRoot(DEPTHRUN_RESOURCE_DIR);
    EXPECT_NE(SoundBank::Load("Sounds/se_001"), before);  // rendered anew, not the cached clip
    EXPECT_TRUE(WebLink::Open("https://example.org/"));   // only logged: no opener
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(Screenshot::IsRequested());
    // An override left at "ja" would hide this source, so reading "en" proves that the override is
    // gone.
    SystemLanguage::SetSource([] { return std::string("en"); });
    EXPECT_EQ(SystemLanguage::Get(), "en");
    EXPECT_FALSE(Trace::Enabled());
    EXPECT_EQ(Time::Scale(), 1.0f);
    EXPECT_EQ(Time::FrameCount(), 0);
    EXPECT_EQ(Time::Now(), 0.0);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPointer());
    EXPECT_FALSE(SettingsStore::Instance().HasKey("k"));
    EXPECT_FALSE(SceneManager::Instance().IsRegistered("s"));
    // The same seed has to give the same first draw as before the reset, so nothing of the earlier
    // sequence may carry over.
    Random::Seed(7);
    EXPECT_EQ(Random::Value(), drawAfterSeven);
    EngineContext::Reset();
}

TEST(EngineContext, WhatTheProgramInstalledOutlivesAReset) {
    EngineContext::Reset();
    LogCapture log;
    FontRasterizer::Set(std::make_unique<NoGlyphs>());
    FontRasterizer* const font = FontRasterizer::Get();
    const std::uint64_t generation = FontRasterizer::Generation();
    LocalClock::Fix(LocalDateTime{2026, 12, 1, 10, 0, 0});
    Screen::Set(360, 640);

    EngineContext::Reset();
    Log::Warning("after");
    EXPECT_EQ(log.Count(LogSeverity::Warning, "after"), 1);
    EXPECT_EQ(FontRasterizer::Get(), font);
    // Each Set raises the generation, so an equal number shows that the font was left alone and
    // not installed again.
    EXPECT_EQ(FontRasterizer::Generation(), generation);
    EXPECT_EQ(LocalClock::Now(), (LocalDateTime{2026, 12, 1, 10, 0, 0}));
    EXPECT_EQ(Screen::Width(), 360);
    EXPECT_EQ(Screen::Height(), 640);

    // A plain reset would not remove these, so they are put back by hand before another test can
    // inherit them.
    FontRasterizer::Set(nullptr);
    LocalClock::Fix(std::nullopt);
    Screen::Set(450, 800);
}

TEST(EngineContext, AResetThatKeepsOnlyTheCountersLeavesNothingInstalledBehind) {
    // What ResetAllServices does between tests: a capture, a font, a fixed clock, a console
    // threshold or a screen of one test cannot reach the next.
    EngineContext::Reset();
    // Held by pointer so that it can be destroyed at a chosen moment, after a newer capture has
    // been attached.
    auto before = std::make_unique<LogCapture>();
    FontRasterizer::Set(std::make_unique<NoGlyphs>());
    const std::uint64_t generation = FontRasterizer::Generation();
    LocalClock::Fix(LocalDateTime{2026, 12, 1, 10, 0, 0});
    Screen::Set(360, 640);
    Log::SetConsoleThreshold(LogSeverity::Error);

    EngineContext::Reset(EngineContext::Keep::Counters);
    // A default-built Installed supplies the expected values, so the checks follow the defaults if
    // those change.
    const EngineContext::Installed fresh;
    EXPECT_EQ(FontRasterizer::Get(), nullptr);
    EXPECT_FALSE(EngineContext::Current().installed.fixedLocalTime.has_value());
    EXPECT_EQ(EngineContext::Current().installed.consoleThreshold, fresh.consoleThreshold);
    EXPECT_EQ(Screen::Width(), fresh.screenWidth);
    EXPECT_EQ(Screen::Height(), fresh.screenHeight);
    EXPECT_TRUE(EngineContext::Current().installed.logSinks.empty());
    Log::Warning("after");
    // The old capture is still alive here but no longer attached, so the warning passes it by.
    EXPECT_EQ(before->Count(LogSeverity::Warning, "after"), 0);

    // The counters go on: a new rasteriser is a new generation, and the old capture's id is
    // not handed out again, so removing it leaves the new capture in place.
    FontRasterizer::Set(std::make_unique<NoGlyphs>());
    EXPECT_GT(FontRasterizer::Generation(), generation);
    LogCapture after;
    before.reset();
    Log::Warning("still");
    EXPECT_EQ(after.Count(LogSeverity::Warning, "still"), 1);
    FontRasterizer::Set(nullptr);
}

TEST(EngineContext, TheScenesGoFirstAndTheirLastLinesReachTheSinks) {
    EngineContext::Reset();
    SceneManager::Instance().Register("s", [](Scene& scene) {
        scene.CreateObject("o").AddComponent<LogsWhenDestroyed>();
    });
    SceneManager::Instance().LoadScene("s");
    // LoadScene only asks for the scene; this builds it, so that the reset has an object to
    // destroy.
    SceneManager::Instance().ApplyPendingLoad();
    LogCapture log;
    EngineContext::Reset();
    EXPECT_EQ(log.Count(LogSeverity::Warning, "going"), 1);
    EXPECT_EQ(SceneManager::Instance().ActiveScene(), nullptr);
}

TEST(EngineContext, ASinkRemovedAfterAResetRemovesOnlyItself) {
    // Sink ids go on across resets, so a capture made before one cannot take a later
    // capture's id away with it.
    EngineContext::Reset();
    auto first = std::make_unique<LogCapture>();
    EngineContext::Reset();
    LogCapture second;
    // The plain reset kept the first sink, so both captures are attached here and only the older
    // one may go.
    first.reset();
    Log::Info("kept");
    EXPECT_EQ(second.Count(LogSeverity::Info, "kept"), 1);
}
