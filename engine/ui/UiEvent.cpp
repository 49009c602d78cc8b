/*
 * Stores listeners under ids that count up from 1 and are not reused, so an old id removes
 * nothing.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>

int UiEvent::AddListener(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    return nextId_++;
}

void UiEvent::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Entry& e) { return e.id == id; }),
                     listeners_.end());
}

void UiEvent::RemoveAllListeners() { listeners_.clear(); }

void UiEvent::Invoke() const {
    const std::vector<Entry> now = listeners_;  // a copy: listeners may change the list
    // A listener removed during this loop still runs; one added waits for the next Invoke.
    for (const Entry& e : now) {
        if (e.listener) e.listener();
    }
}
