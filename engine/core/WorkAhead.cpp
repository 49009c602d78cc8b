#include "engine/core/WorkAhead.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

void WorkAhead::Add(const Behaviour& owner, Step step) { sources_.push_back({&owner, std::move(step)}); }

void WorkAhead::Remove(const Behaviour& owner) {
    std::erase_if(sources_, [&owner](const Source& s) { return s.owner == &owner; });
    if (next_ >= sources_.size()) next_ = 0;
}

bool WorkAhead::Runs(const Source& source) const { return source.owner->isActiveAndEnabled(); }

void WorkAhead::Run(const HasRoom& hasRoom) {
    if (hasRoom) {
        RunTimed(hasRoom);
    } else {
        RunUntimed();
    }
}

void WorkAhead::RunUntimed() {
    // A source added by a step runs from the next frame on.
    const std::size_t count = sources_.size();
    for (std::size_t i = 0; i < count && i < sources_.size(); ++i) {
        if (!Runs(sources_[i])) continue;
        const Step step = sources_[i].step;  // a copy: a step may add a source
        step();
    }
}

void WorkAhead::RunTimed(const HasRoom& hasRoom) {
    const std::size_t count = sources_.size();
    if (count == 0) return;
    bool stepped = false;
    // Round the sources until every one in a row had nothing to do, the frame has no room or
    // the frame's cap is reached.
    std::size_t idleInARow = 0;
    for (int steps = 0; idleInARow < count && steps < kMaxStepsPerFrame && !sources_.empty();) {
        const std::size_t at = next_ % sources_.size();
        if (!Runs(sources_[at])) {
            next_ = at + 1;
            ++idleInARow;
            continue;
        }
        const bool overdue = !stepped && waited_ >= kMaxWaitFrames;
        if (!hasRoom() && !overdue) {
            waited_ = stepped ? 0 : waited_ + 1;
            return;
        }
        next_ = at + 1;
        ++steps;
        const Step step = sources_[at].step;  // a copy: a step may add a source
        if (step()) {
            stepped = true;
            idleInARow = 0;
        } else {
            ++idleInARow;
        }
    }
    waited_ = 0;
}
