#include "engine/core/WorkAhead.h"

#include <algorithm>

#include "engine/core/Behaviour.h"

void WorkAhead::Add(const Behaviour& owner, Step step) { sources_.push_back({&owner, std::move(step)}); }

void WorkAhead::Remove(const Behaviour& owner) {
    std::erase_if(sources_, [&owner](const Source& s) { return s.owner == &owner; });
    if (next_ >= sources_.size()) next_ = 0;
}

bool WorkAhead::Runs(const Source& source) const { return source.owner->isActiveAndEnabled(); }

void WorkAhead::Run(const Budget* budget) {
    if (budget) {
        RunTimed(*budget);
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

void WorkAhead::RunTimed(const Budget& budget) {
    bool stepped = false;
    bool refused = false;
    // Round the sources until every one in a row had nothing to do or no room, or the frame's
    // cap is reached.
    std::size_t passedInARow = 0;
    for (int steps = 0; !sources_.empty() && passedInARow < sources_.size() && steps < kMaxStepsPerFrame;) {
        const std::size_t at = next_ % sources_.size();
        next_ = at + 1;
        if (!Runs(sources_[at])) {
            ++passedInARow;
            continue;
        }
        const double start = budget.elapsed();
        const double end = start + sources_[at].lastCost;
        const bool room = start < budget.startBefore && end < budget.endBefore;
        const bool waitedLong = !stepped && ((waited_ >= kMaxWaitFrames && end < budget.waitedEndBefore) ||
                                             waited_ >= kMaxWaitFramesAnyway);
        if (!room && !waitedLong) {
            refused = true;
            ++passedInARow;
            continue;
        }
        ++steps;
        const Step step = sources_[at].step;  // a copy: a step may add a source
        if (!step()) {
            ++passedInARow;
            continue;
        }
        if (at < sources_.size()) sources_[at].lastCost = budget.elapsed() - start;
        stepped = true;
        passedInARow = 0;
    }
    waited_ = refused && !stepped ? waited_ + 1 : 0;
}
