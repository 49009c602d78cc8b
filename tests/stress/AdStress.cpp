// Hammers the ad network stand-in from a main thread, built with ThreadSanitizer: cycles of
// initialisations, loads, shows, early closes, destroys and shutdowns with random timings,
// half on a stepped clock (the headless way) and half on the steady clock (the windowed
// way), driven the way the game drives it: handlers on the network's thread only queue
// steps, and a frame loop drains them.
//
// Checked: every event's step runs exactly once and in an order the ad's life allows; no
// load, show or initialisation is left without its outcome; nothing reaches a handler after
// Destroy or Shutdown returned; every opening is followed by one closing, on the display too;
// and nothing deadlocks (a watchdog ends the run when frames stop coming).
//
// Usage: ad_stress [cycles [seed]]; exit status 0 when every check held.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "sdk/SdkContext.h"
#include "sdk/ads/AdDisplay.h"
#include "sdk/ads/InterstitialAd.h"
#include "sdk/ads/MainThreadDispatcher.h"
#include "sdk/ads/MobileAds.h"
#include "sdk/ads/RewardedAd.h"

namespace {

using ads::AdKind;
using ads::MainThreadDispatcher;
using ads::MobileAds;
using Clock = std::chrono::steady_clock;

std::thread::id g_mainThread;
std::atomic<std::uint64_t> g_frames{0};
std::atomic<int> g_cycle{0};

std::mutex g_errorsMutex;
std::vector<std::string> g_errors;

void Fail(const std::string& what) {
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    if (g_errors.size() < 50) g_errors.push_back("cycle " + std::to_string(g_cycle.load()) + ": " + what);
}

bool Failed() {
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    return !g_errors.empty();
}

struct Totals {
    long loads = 0, fills = 0, fails = 0, shows = 0, rewards = 0, closes = 0, earlyCloses = 0, destroys = 0,
         shutdowns = 0, inits = 0, frames = 0;
};

// One ad object and what the driver knows of it from the steps it has seen.
struct Tracked {
    enum Stage { FRESH, LOADING, LOADED, FAILED, SHOWING, OPEN, CLOSING, CLOSED, DEAD };

    int id = 0;
    AdKind kind = AdKind::Interstitial;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    std::unique_ptr<ads::RewardedAd> rewarded;

    std::atomic<bool> gone{false};  // Destroy (or Shutdown) has returned
    std::atomic<int> raised{0};     // handler calls, on the network's thread

    // Main thread only.
    int stepsRun = 0;
    Stage stage = FRESH;
    bool rewardSeen = false;
    bool closedEarly = false;
    bool expectReward = false;
    int lateOpenings = 0;

    bool IsLoaded() const { return interstitial ? interstitial->IsLoaded() : rewarded && rewarded->IsLoaded(); }
    void LoadAd() {
        if (interstitial) interstitial->LoadAd(ads::AdRequest::Builder().Build());
        if (rewarded) rewarded->LoadAd(ads::AdRequest::Builder().Build());
    }
    void Show() {
        if (interstitial) interstitial->Show();
        if (rewarded) rewarded->Show();
    }
    void Destroy(bool byDestructor) {
        if (byDestructor) {
            interstitial.reset();
            rewarded.reset();
        } else {
            if (interstitial) interstitial->Destroy();
            if (rewarded) rewarded->Destroy();
        }
        gone = true;
        stage = DEAD;
    }
    std::string Name() const { return std::string(ads::AdKindName(kind)) + " #" + std::to_string(id); }
};

// A step of an event as seen on the main thread: checks it against the ad's stage.
void Step(Tracked& t, char event, Totals& totals) {
    ++t.stepsRun;
    if (t.stage == Tracked::DEAD) return;  // queued before the destroy: allowed, not followed
    const auto bad = [&](const char* why) { Fail(t.Name() + ": " + why); };
    switch (event) {
        case 'L':
        case 'F':
            if (t.stage != Tracked::LOADING) return bad("a load outcome without a load under way");
            t.stage = event == 'L' ? Tracked::LOADED : Tracked::FAILED;
            ++(event == 'L' ? totals.fills : totals.fails);
            break;
        case 'O':
            if (t.stage != Tracked::SHOWING) return bad("an opening without a show");
            t.stage = Tracked::OPEN;
            break;
        case 'R':
            if (t.kind != AdKind::Rewarded) return bad("a reward for an interstitial");
            if (t.stage != Tracked::OPEN) return bad("a reward outside an open ad");
            if (t.rewardSeen) return bad("a second reward");
            t.rewardSeen = true;
            ++totals.rewards;
            break;
        case 'C':
            if (t.stage != Tracked::OPEN) return bad("a close without an opening");
            if (t.expectReward && !t.closedEarly && !t.rewardSeen) return bad("watched to the end without a reward");
            t.stage = Tracked::CLOSING;
            ++totals.closes;
            break;
        case 'c':  // the close handler subscribed right after the show
            if (t.stage != Tracked::CLOSING) return bad("the late close handler out of turn");
            t.stage = Tracked::CLOSED;
            break;
        case 'o':  // the opening handler subscribed right after the show: may come too late
            if (t.stage != Tracked::OPEN) return bad("the late opening handler out of turn");
            if (++t.lateOpenings > 1) return bad("the late opening handler called twice");
            break;
        default: return bad("an unknown event");
    }
}

// Now and then a handler dawdles, as on a busy network thread; a Destroy or Shutdown on the
// main thread must wait for it to finish, so the check after the pause still holds.
void Dawdle() {
    thread_local std::minstd_rand draws(12345);
    if (draws() % 8 == 0) std::this_thread::sleep_for(std::chrono::microseconds(draws() % 150));
}

std::function<void()> Handler(const std::shared_ptr<Tracked>& t, char event, Totals& totals) {
    return [t, event, &totals] {
        if (std::this_thread::get_id() == g_mainThread) Fail(t->Name() + ": an event raised on the main thread");
        Dawdle();
        if (t->gone) Fail(t->Name() + ": an event after Destroy returned");
        ++t->raised;
        MainThreadDispatcher::Instance().Enqueue([t, event, &totals] { Step(*t, event, totals); });
    };
}

class CountingDisplay : public ads::AdDisplay {
public:
    void AdOpened(AdKind, double, bool) override {
        if (open) Fail("the display was told of an opening while an ad was on");
        open = true;
        ++opened;
    }
    void AdClosed(AdKind) override {
        if (!open) Fail("the display was told of a closing with nothing on");
        open = false;
        ++closed;
    }
    bool open = false;
    int opened = 0;
    int closed = 0;
};

class Cycle {
public:
    Cycle(int index, std::uint64_t seed, Totals& totals) : rng_(seed), totals_(totals) {
        stepped_ = index % 2 == 0;
        // Stepped: times of up to 0.1 s over frames of up to 0.02 s. Steady: up to 2 ms.
        const double scale = stepped_ ? 0.1 : 0.002;
        ads::AdNetworkSettings s;
        if (Chance(0.1)) {
            s.initSeconds.reset();
        } else {
            s.initSeconds = Uniform(0, scale);
        }
        const double fills[] = {0.0, 0.5, 1.0, Uniform(0, 1)};
        s.fill = fills[rng_() % 4];
        s.loadSeconds = Chance(0.2) ? 0.0 : Uniform(0, scale);
        s.lengthSeconds = Chance(0.2) ? 0.0 : Uniform(0, scale);
        s.rewardWatched = Chance(0.7);
        settings_ = s;
        SdkContext::Reset();  // a fresh network and dispatcher
        MobileAds& network = MobileAds::Instance();
        network.Configure(s, seed);
        if (stepped_) network.SetClock([this] { return clock_; });
        if (Chance(0.5)) network.SetDisplay(&display_);
    }

    ~Cycle() {
        for (auto& t : ads_) {
            if (t->stage != Tracked::DEAD) t->Destroy(true);
        }
        MobileAds::Instance().Shutdown();
        MainThreadDispatcher::Instance().Drain();
        SdkContext::Reset();
    }

    void Run() {
        initCalls_ = Chance(0.8) ? 1 + static_cast<int>(rng_() % 2) : 0;
        for (int i = 0; i < initCalls_; ++i) {
            ++totals_.inits;
            MobileAds::Instance().Initialize([this] {
                if (std::this_thread::get_id() == g_mainThread) Fail("an initialisation completed on the main thread");
                ++initRaised_;
                MainThreadDispatcher::Instance().Enqueue([this] { ++initSteps_; });
            });
        }
        const int count = 1 + static_cast<int>(rng_() % 3);
        for (int i = 0; i < count; ++i) ads_.push_back(MakeAd(nextId_++));

        const int frames = 20 + static_cast<int>(rng_() % 60);
        bool shutDown = false;
        for (int f = 0; f < frames && !shutDown; ++f) {
            Frame();
            for (std::size_t i = 0; i < ads_.size(); ++i) Act(i);
            // Shutdown with work pending: joins cleanly, and nothing comes afterwards, also
            // when an opening's step is still waiting for the next drain.
            bool showing = false;
            for (const auto& t : ads_) showing = showing || t->stage == Tracked::SHOWING;
            if (Chance(showing ? 0.05 : 0.002)) {
                if (showing && !stepped_) std::this_thread::sleep_for(std::chrono::microseconds(200));
                MobileAds::Instance().Shutdown();
                for (auto& t : ads_) t->gone = true;
                ++totals_.shutdowns;
                shutDown = true;
            }
        }
        if (shutDown) {
            MainThreadDispatcher::Instance().Drain();
            CheckStepsMatchHandlers();
            return;
        }
        Flush();
        CheckEverythingFinished();
        CheckStepsMatchHandlers();
    }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < p; }
    double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng_); }

    std::shared_ptr<Tracked> MakeAd(int id) {
        auto t = std::make_shared<Tracked>();
        t->id = id;
        t->kind = Chance(0.5) ? AdKind::Rewarded : AdKind::Interstitial;
        t->expectReward = t->kind == AdKind::Rewarded && settings_.rewardWatched;
        if (t->kind == AdKind::Rewarded) {
            t->rewarded = std::make_unique<ads::RewardedAd>("stress-rewarded");
            t->rewarded->OnAdLoaded += Handler(t, 'L', totals_);
            t->rewarded->OnAdFailedToLoad += [h = Handler(t, 'F', totals_)](const ads::AdError&) { h(); };
            t->rewarded->OnUserEarnedReward += [h = Handler(t, 'R', totals_)](const ads::AdReward&) { h(); };
            t->rewarded->OnAdOpening += Handler(t, 'O', totals_);
            t->rewarded->OnAdClosed += Handler(t, 'C', totals_);
        } else {
            t->interstitial = std::make_unique<ads::InterstitialAd>("stress-interstitial");
            t->interstitial->OnAdLoaded += Handler(t, 'L', totals_);
            t->interstitial->OnAdFailedToLoad += [h = Handler(t, 'F', totals_)](const ads::AdError&) { h(); };
            t->interstitial->OnAdOpening += Handler(t, 'O', totals_);
            t->interstitial->OnAdClosed += Handler(t, 'C', totals_);
        }
        return t;
    }

    void Frame() {
        ++g_frames;
        ++totals_.frames;
        if (stepped_) {
            clock_ += Uniform(0.0, 0.02);
        } else if (Chance(0.5)) {
            std::this_thread::sleep_for(std::chrono::microseconds(rng_() % 300));
        }
        MobileAds::Instance().Poll();
        MainThreadDispatcher::Instance().Drain();
    }

    bool AnotherAdOnScreen(const Tracked& self) const {
        for (const auto& t : ads_) {
            if (t.get() != &self && (t->stage == Tracked::SHOWING || t->stage == Tracked::OPEN)) return true;
        }
        return false;
    }

    // One random move for an ad, as far as its stage allows.
    void Act(std::size_t index) {
        Tracked& t = *ads_[index];
        if (t.stage == Tracked::DEAD) return;
        if (Chance(0.01)) {
            t.Destroy(Chance(0.5));
            ++totals_.destroys;
            return;
        }
        switch (t.stage) {
            case Tracked::CLOSED:
                // As the game does: a closed ad is destroyed and a new one takes its place.
                if (Chance(0.3)) {
                    t.Destroy(Chance(0.5));
                    retired_.push_back(ads_[index]);
                    ads_[index] = MakeAd(nextId_++);
                }
                break;
            case Tracked::FRESH:
            case Tracked::FAILED:
                if (Chance(0.3)) {
                    t.stage = Tracked::LOADING;
                    t.rewardSeen = t.closedEarly = false;
                    t.LoadAd();
                    ++totals_.loads;
                }
                break;
            case Tracked::LOADED:
                if (!t.IsLoaded()) Fail(t.Name() + ": its load filled but it does not say it is loaded");
                if (!AnotherAdOnScreen(t) && Chance(0.3)) {
                    t.stage = Tracked::SHOWING;
                    t.Show();
                    // As the game does for an interstitial's callback: subscribed right after the show.
                    // Subscribing to the opening now races with its raise on the network's thread.
                    auto lateClose = Handler(ads_[index], 'c', totals_);
                    auto lateOpening = Handler(ads_[index], 'o', totals_);
                    if (t.interstitial) {
                        t.interstitial->OnAdClosed += lateClose;
                        t.interstitial->OnAdOpening += lateOpening;
                    }
                    if (t.rewarded) {
                        t.rewarded->OnAdClosed += lateClose;
                        t.rewarded->OnAdOpening += lateOpening;
                    }
                    ++totals_.shows;
                }
                break;
            case Tracked::OPEN:
                if (!t.closedEarly && Chance(0.05)) {
                    // Stepped: before the end nothing is granted. Steady: the end may just have passed.
                    if (stepped_ && MobileAds::Instance().ShownAdTimeLeft() > ads::AdNetworkThread::kTolerance) {
                        t.expectReward = false;
                    }
                    t.closedEarly = true;
                    MobileAds::Instance().CloseShownAd();
                    ++totals_.earlyCloses;
                }
                break;
            default: break;
        }
    }

    bool Busy() const {
        if (initSteps_ < ExpectedInits()) return true;
        for (const auto& t : ads_) {
            if (t->stage == Tracked::LOADING || t->stage == Tracked::SHOWING || t->stage == Tracked::OPEN ||
                t->stage == Tracked::CLOSING) {
                return true;
            }
        }
        return false;
    }
    int ExpectedInits() const { return settings_.initSeconds ? initCalls_ : 0; }

    // Lets everything started come to its end: the stepped clock jumps ahead; the steady one
    // is waited for (a lost callback shows as a wait that never ends).
    void Flush() {
        const auto start = Clock::now();
        while (Busy() && Clock::now() - start < std::chrono::seconds(5)) {
            if (stepped_) {
                clock_ += 1.0;
            } else {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ++g_frames;
            MobileAds::Instance().Poll();
            MainThreadDispatcher::Instance().Drain();
        }
        // Handlers that a Destroy waited for have queued their steps by now.
        MainThreadDispatcher::Instance().Drain();
    }

    void CheckEverythingFinished() {
        for (const auto& t : ads_) {
            if (t->stage == Tracked::LOADING) Fail(t->Name() + ": a load never finished");
            if (t->stage == Tracked::SHOWING) Fail(t->Name() + ": a show never opened");
            if (t->stage == Tracked::OPEN || t->stage == Tracked::CLOSING) Fail(t->Name() + ": an opening never closed");
        }
        const int expected = ExpectedInits();
        if (initSteps_ != expected) {
            Fail("initialisations completed " + std::to_string(initSteps_) + " times for " + std::to_string(expected));
        }
        if (display_.opened != display_.closed) Fail("the display saw more openings than closings");
    }

    void CheckStepsMatchHandlers() {
        std::vector<std::shared_ptr<Tracked>> all = retired_;
        all.insert(all.end(), ads_.begin(), ads_.end());
        for (const auto& t : all) {
            if (t->raised != t->stepsRun) {
                Fail(t->Name() + ": " + std::to_string(t->raised.load()) + " handler calls but " +
                     std::to_string(t->stepsRun) + " steps");
            }
        }
        if (initRaised_ != initSteps_) Fail("an initialisation's step was lost or doubled");
    }

    std::mt19937_64 rng_;
    Totals& totals_;
    bool stepped_ = false;
    double clock_ = 0.0;
    ads::AdNetworkSettings settings_;
    CountingDisplay display_;
    std::vector<std::shared_ptr<Tracked>> ads_;
    std::vector<std::shared_ptr<Tracked>> retired_;  // replaced ads, still checked at the end
    int nextId_ = 0;
    int initCalls_ = 0;
    std::atomic<int> initRaised_{0};
    int initSteps_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 1000;
    const std::uint64_t seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20240601;
    g_mainThread = std::this_thread::get_id();

    // The watchdog: frames must keep coming, or the run is stuck (a deadlock).
    std::atomic<bool> finished{false};
    std::thread watchdog([&finished] {
        std::uint64_t last = g_frames;
        auto lastChange = Clock::now();
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const std::uint64_t now = g_frames;
            if (now != last) {
                last = now;
                lastChange = Clock::now();
            } else if (Clock::now() - lastChange > std::chrono::seconds(10)) {
                std::fprintf(stderr, "ad_stress: no frame for 10 s in cycle %d: deadlock\n", g_cycle.load());
                std::fflush(stderr);
                std::_Exit(3);
            }
        }
    });

    Totals totals;
    const auto start = Clock::now();
    for (int i = 0; i < cycles && !Failed(); ++i) {
        g_cycle = i;
        Cycle cycle(i, seed + static_cast<std::uint64_t>(i), totals);
        cycle.Run();
    }
    MobileAds::Instance().Shutdown();
    finished = true;
    watchdog.join();

    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf(
        "ad_stress: %d cycles in %.1f s: %ld frames, %ld initialisations, %ld loads (%ld filled, %ld failed), %ld shows, "
        "%ld rewards, %ld closes (%ld early), %ld destroys, %ld shutdowns\n",
        cycles, seconds, totals.frames, totals.inits, totals.loads, totals.fills, totals.fails, totals.shows,
        totals.rewards, totals.closes, totals.earlyCloses, totals.destroys, totals.shutdowns);
    std::lock_guard<std::mutex> lock(g_errorsMutex);
    for (const auto& e : g_errors) std::fprintf(stderr, "ad_stress: %s\n", e.c_str());
    return g_errors.empty() ? 0 : 1;
}
