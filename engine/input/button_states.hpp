// ButtonStates: held / went down / went up of a fixed set of buttons, rolled once per frame.
#pragma once

#include <bitset>
#include <cstddef>

namespace engine {

// Events arrive between frames; what they did shows from the next frame start on, for one frame.
// A press and release between two frames still shows as both down and up in that frame.
template <std::size_t N> class ButtonStates {
public:
    void press(std::size_t i) {
        if (i >= N || heldBits[i]) return; // auto-repeat is not a new press
        heldBits[i] = true;
        pendingDown[i] = true;
    }
    void release(std::size_t i) {
        if (i >= N || !heldBits[i]) return;
        heldBits[i] = false;
        pendingUp[i] = true;
    }
    void roll() {
        downBits = pendingDown;
        upBits = pendingUp;
        pendingDown.reset();
        pendingUp.reset();
    }
    bool held(std::size_t i) const { return i < N && heldBits[i]; }
    bool down(std::size_t i) const { return i < N && downBits[i]; }
    bool up(std::size_t i) const { return i < N && upBits[i]; }

private:
    std::bitset<N> heldBits, downBits, upBits, pendingDown, pendingUp;
};

} // namespace engine
