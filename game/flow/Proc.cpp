/*
 * Builds a two-step routine: the first resume yields the wait, the second runs the action and
 * ends; the shared state keeps the step across copies of the lambda.
 */
#include "game/flow/Proc.h"

#include <memory>
#include <utility>

Routine Proc::DELAY_METHID(float waitTime, std::function<void()> action) {
    struct DelayState {
        float waitTime;
        std::function<void()> action;
        int step = 0;
    };
    auto state = std::make_shared<DelayState>(DelayState{waitTime, std::move(action)});
    return Routine([state]() -> std::optional<double> {
        if (state->step++ == 0) return static_cast<double>(state->waitTime);
        if (state->action) state->action();
        return std::nullopt;
    });
}
