#pragma once
// A list of parameterless listeners called in the order they were added (a button's onClick).

#include <cstddef>
#include <functional>
#include <vector>

class UiEvent {
public:
    using Listener = std::function<void()>;

    // Adds a listener; returns an id for RemoveListener.
    int AddListener(Listener listener);
    void RemoveListener(int id);
    void RemoveAllListeners();
    // Calls every listener present when the call starts; listeners may add or remove others.
    void Invoke() const;
    std::size_t listenerCount() const { return listeners_.size(); }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};
