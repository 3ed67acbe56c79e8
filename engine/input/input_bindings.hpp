// InputBindings: which keyboard keys and gamepad buttons drive each driving action, and their names.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/input/key.hpp"

namespace engine {

// What a binding does; each one feeds a virtual axis or the emulated tilt.
enum class Action : unsigned char {
    SteerLeft,  // "Horizontal" -1
    SteerRight, // "Horizontal" +1
    Throttle,   // "Vertical" +1
    Brake,      // "Vertical" -1
    Handbrake,  // "Jump" 1
    TiltLeft,   // the emulated tilt, where there is no accelerometer
    TiltRight,
    Count
};
inline constexpr std::size_t ActionCount = static_cast<std::size_t>(Action::Count);

// The buttons of a standard game controller, by position (A is the bottom face button).
enum class PadButton : unsigned char {
    None,
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};
inline constexpr std::size_t PadButtonCount = static_cast<std::size_t>(PadButton::Count);

struct InputBindings {
    static constexpr std::size_t KeysPerAction = 2;
    // Up to two keys per action; Key::None fills an unused place.
    std::array<std::array<Key, KeysPerAction>, ActionCount> keys{};
    // One button per action, besides the sticks and triggers, which stay as they are.
    std::array<PadButton, ActionCount> pad{};

    // Arrows and WASD, Space for the handbrake, Q and E to tilt; on a pad the D-pad steers, A is the
    // handbrake and the shoulder buttons tilt.
    static InputBindings defaults();

    bool boundTo(Action action, Key key) const;
    bool boundTo(Action action, PadButton button) const;
    // Makes the key the action's only key, taking it away from any other action.
    void bindKey(Action action, Key key);
    // The same for a gamepad button.
    void bindPad(Action action, PadButton button);

    bool operator==(const InputBindings&) const = default;
};

std::string_view actionName(Action action); // "SteerLeft", ...

// SDL's key names: "Left", "Space", "Return", "Escape", "F11", "A" to "Z", "0" to "9"...; "" for None.
std::string_view keyName(Key key);
// The reverse, ignoring letter case; Key::None for a name it does not know.
Key keyFromName(std::string_view name);

// SDL's controller button names: "a", "b", "leftshoulder", "dpleft"...; "" for None.
std::string_view padButtonName(PadButton button);
PadButton padButtonFromName(std::string_view name);

// The bindings as one line, as stored: "SteerLeft:Left+A|Throttle:Up+W|..." for the keys (no key is
// named ":", "+" or "|"), "SteerLeft:dpleft|..." for the gamepad.
std::string formatKeyBindings(const InputBindings& bindings);
std::string formatPadBindings(const InputBindings& bindings);
// Reads such a line over `bindings`: actions it names get its keys, the rest keep theirs. False, with
// the first fault in `error`, when a part cannot be read; the parts before it still count.
bool parseKeyBindings(std::string_view line, InputBindings& bindings, std::string* error = nullptr);
bool parsePadBindings(std::string_view line, InputBindings& bindings, std::string* error = nullptr);

} // namespace engine
