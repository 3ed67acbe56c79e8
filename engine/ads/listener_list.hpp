// ListenerList: listeners by reference, safe against removal and addition while they are being called.
#pragma once

#include <algorithm>
#include <vector>

namespace engine {

template <class Listener> class ListenerList {
public:
    void add(Listener& l) {
        if (std::find(items.begin(), items.end(), &l) == items.end()) items.push_back(&l);
    }
    // During a call the slot is only emptied (and skipped); it goes at the end of the call.
    void remove(Listener& l) {
        auto it = std::find(items.begin(), items.end(), &l);
        if (it == items.end()) return;
        if (depth > 0) {
            *it = nullptr;
            holes = true;
        } else {
            items.erase(it);
        }
    }
    // Calls fn on each listener present when the call began (one added meanwhile waits for the next).
    template <class Fn> void forEach(Fn&& fn) {
        ++depth;
        const std::size_t n = items.size();
        for (std::size_t i = 0; i < n; ++i)
            if (items[i]) fn(*items[i]);
        if (--depth == 0 && holes) {
            items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
            holes = false;
        }
    }
    std::size_t size() const {
        return static_cast<std::size_t>(
            std::count_if(items.begin(), items.end(), [](Listener* l) { return l; }));
    }

private:
    std::vector<Listener*> items;
    int depth = 0;
    bool holes = false;
};

} // namespace engine
