#include "engine/ui/TweenPlayable.h"

void TweenPlayable::Finish() {
    if (finished_) return;
    finished_ = true;
    if (!onComplete_) return;
    const std::function<void()> callback = std::move(onComplete_);  // runs once, may start new tweens
    onComplete_ = nullptr;
    callback();
}
