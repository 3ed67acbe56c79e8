// UiEvent: a list of listeners a widget calls when something happens (a click, a new value).
#pragma once

#include <functional>
#include <vector>

namespace engine {

template <class... Args> class UiEvent {
public:
    void addListener(std::function<void(Args...)> fn) { listeners.push_back(std::move(fn)); }
    void removeAllListeners() { listeners.clear(); }
    std::size_t listenerCount() const { return listeners.size(); }

    // Calls every listener in the order added; one added during the call runs from the next call on.
    void invoke(Args... args) {
        std::size_t n = listeners.size();
        for (std::size_t i = 0; i < n && i < listeners.size(); ++i) {
            auto fn = listeners[i]; // a listener may clear the list while it runs
            fn(args...);
        }
    }

private:
    std::vector<std::function<void(Args...)>> listeners;
};

} // namespace engine
