/*
 * Keeps waiting step functions in one list and resumes each once its wait in game time is over.
 * Start runs the first step and stores the routine only if it asks to wait; RunDue then walks the
 * list. During a pass, dropping only marks an entry dead, and the outermost RunDue erases dead
 * entries at its end, so indexes stay valid while steps run.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace {
constexpr double kWaitTolerance = 1e-6;
}

void RoutineRunner::Start(Behaviour* owner, Routine routine) {
    const std::optional<double> wait = routine.Resume();
    if (!wait) return;
    entries_.push_back({owner, std::move(routine), Time::Now(), *wait, Time::FrameCount(), true});
}

void RoutineRunner::RunDue() {
    ++passDepth_;
    const std::int64_t frame = Time::FrameCount();
    const double now = Time::Now();
    // Index loop: steps may start new routines, which are appended and wait for a later frame.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].alive || entries_[i].stepFrame >= frame) continue;
        // A wait of 0.5 begun at 2.0 is over at 2.4999995, since 0.4999995 plus the tolerance is
        // not below 0.5.
        if (now - entries_[i].waitStart + kWaitTolerance < entries_[i].wait) continue;
        // The running step must live outside entries_, because an append made by it can reallocate
        // the vector.
        Routine routine = std::move(entries_[i].routine);
        const std::optional<double> next = routine.Resume();
        Entry& entry = entries_[i];  // re-read: Resume may have appended
        if (!entry.alive) continue;  // dropped by its own step
        if (!next) {
            entry.alive = false;
            continue;
        }
        entry.routine = std::move(routine);
        entry.waitStart = now;
        entry.wait = *next;
        entry.stepFrame = frame;
    }
    --passDepth_;
    if (passDepth_ == 0) {
        entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.alive; }),
                       entries_.end());
    }
}

void RoutineRunner::DropOwnedBy(const Behaviour* owner) {
    for (Entry& e : entries_) {
        if (e.owner == owner) e.alive = false;
    }
}

void RoutineRunner::Clear() {
    for (Entry& e : entries_) e.alive = false;
    if (passDepth_ == 0) entries_.clear();
}

std::size_t RoutineRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.alive; }));
}
