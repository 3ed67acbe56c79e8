// InputBindings: the default layout, rebinding, the key and button names, and the stored form.
#include "engine/input/input_bindings.hpp"

#include <cctype>

#include "engine/core/quoted.hpp"

namespace engine {

namespace {

// Names indexed by the enums, as SDL spells them.
constexpr std::array<std::string_view, KeyCount> kKeyNames = {
    "",         "A",         "B",      "C",        "D",          "E",           "F",         "G",
    "H",        "I",         "J",      "K",        "L",          "M",           "N",         "O",
    "P",        "Q",         "R",      "S",        "T",          "U",           "V",         "W",
    "X",        "Y",         "Z",      "0",        "1",          "2",           "3",         "4",
    "5",        "6",         "7",      "8",        "9",          "Left",        "Right",     "Up",
    "Down",     "Space",     "Escape", "Return",   "Backspace",  "Tab",         "Delete",    "Insert",
    "Home",     "End",       "PageUp", "PageDown", "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl",
    "Left Alt", "Right Alt", "F1",     "F2",       "F3",         "F4",          "F5",        "F6",
    "F7",       "F8",        "F9",     "F10",      "F11",        "F12",         "-",         "=",
    "[",        "]",         "\\",     ";",        "'",          "`",           ",",         ".",
    "/"};

// The order must follow PadButton, which follows SDL's own order after the empty name for None.
// These names are also written to the stored form, so they must not contain '|'.
constexpr std::array<std::string_view, PadButtonCount> kPadNames = {"",
                                                                    "a",
                                                                    "b",
                                                                    "x",
                                                                    "y",
                                                                    "back",
                                                                    "guide",
                                                                    "start",
                                                                    "leftstick",
                                                                    "rightstick",
                                                                    "leftshoulder",
                                                                    "rightshoulder",
                                                                    "dpup",
                                                                    "dpdown",
                                                                    "dpleft",
                                                                    "dpright"};

// In the order of Action. The stored form uses these names and they are matched exactly, so
// renaming one makes lines saved with the old name fail to parse.
constexpr std::array<std::string_view, ActionCount> kActionNames = {
    "SteerLeft", "SteerRight", "Throttle", "Brake", "Handbrake", "TiltLeft", "TiltRight"};

bool sameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Case matters here, unlike for key and button names. `out` is left alone when nothing matches.
bool actionFromName(std::string_view name, Action& out) {
    for (std::size_t i = 0; i < ActionCount; ++i)
        if (kActionNames[i] == name) {
            out = static_cast<Action>(i);
            return true;
        }
    return false;
}

std::size_t at(Action a) {
    return static_cast<std::size_t>(a);
}

// Walks "Action:values|Action:values", calling take(action, values) for each part.
template <class Take> bool eachPart(std::string_view line, std::string* error, Take take) {
    while (!line.empty()) {
        const std::size_t bar = line.find('|');
        // Without a bar, find gives npos and substr takes all that is left.
        const std::string_view part = line.substr(0, bar);
        // The last part must empty the line explicitly: npos + 1 wraps to 0, so substr would
        // return the whole line again and the loop would never end.
        line = bar == std::string_view::npos ? std::string_view() : line.substr(bar + 1);
        // Doubled, leading or trailing bars are harmless.
        if (part.empty()) continue;
        const std::size_t colon = part.find(':');
        Action action{};
        // The missing colon is tested first, so colon + 1 below is at most the part's length.
        // "Throttle:" then passes an empty value, which means unbound.
        if (colon == std::string_view::npos || !actionFromName(part.substr(0, colon), action)) {
            if (error) *error = inQuotes(part) + " names no action";
            return false;
        }
        if (!take(action, part.substr(colon + 1))) {
            if (error) *error = inQuotes(part) + " names no key or button";
            return false;
        }
    }
    return true;
}

} // namespace

// Each key and button appears under one action only, the state bindKey and bindPad keep up. None
// marks a free slot.
InputBindings InputBindings::defaults() {
    InputBindings b;
    b.keys[at(Action::SteerLeft)] = {Key::Left, Key::A};
    b.keys[at(Action::SteerRight)] = {Key::Right, Key::D};
    b.keys[at(Action::Throttle)] = {Key::Up, Key::W};
    b.keys[at(Action::Brake)] = {Key::Down, Key::S};
    b.keys[at(Action::Handbrake)] = {Key::Space, Key::None};
    b.keys[at(Action::TiltLeft)] = {Key::Q, Key::None};
    b.keys[at(Action::TiltRight)] = {Key::E, Key::None};
    b.pad[at(Action::SteerLeft)] = PadButton::DPadLeft;
    b.pad[at(Action::SteerRight)] = PadButton::DPadRight;
    // Triggers are axes in SDL, not buttons. Gamepads::vertical reads them directly, whatever is
    // bound here.
    b.pad[at(Action::Throttle)] = PadButton::None; // the right trigger
    b.pad[at(Action::Brake)] = PadButton::None;    // the left trigger
    b.pad[at(Action::Handbrake)] = PadButton::A;
    b.pad[at(Action::TiltLeft)] = PadButton::LeftShoulder;
    b.pad[at(Action::TiltRight)] = PadButton::RightShoulder;
    return b;
}

// Free slots hold None, so without the first test None would count as bound to any action with a
// slot to spare.
bool InputBindings::boundTo(Action action, Key key) const {
    if (action >= Action::Count || key == Key::None) return false;
    for (Key k : keys[at(action)])
        if (k == key) return true;
    return false;
}

bool InputBindings::boundTo(Action action, PadButton button) const {
    return action < Action::Count && button != PadButton::None && pad[at(action)] == button;
}

// Takes the key away from whichever action had it, then makes it the only key of this one. Binding
// Left to Throttle turns SteerLeft from {Left, A} into {A, None} and Throttle from {Up, W} into
// {Left, None}. Binding None just clears the action.
void InputBindings::bindKey(Action action, Key key) {
    if (action >= Action::Count || key >= Key::Count) return;
    if (key != Key::None)
        for (auto& list : keys) {
            for (Key& k : list)
                if (k == key) k = Key::None;
            // Moves a remaining second key to the front, so {None, A} becomes {A, None}.
            if (list[0] == Key::None) std::swap(list[0], list[1]);
        }
    // Must come after the loop, which would otherwise wipe the key just bound.
    keys[at(action)] = {key, Key::None};
}

// The same rule as bindKey with one button per action: the old owner loses the button before the
// new one gets it.
void InputBindings::bindPad(Action action, PadButton button) {
    if (action >= Action::Count || button >= PadButton::Count) return;
    if (button != PadButton::None)
        for (PadButton& b : pad)
            if (b == button) b = PadButton::None;
    pad[at(action)] = button;
}

std::string_view actionName(Action action) {
    return action < Action::Count ? kActionNames[at(action)] : std::string_view();
}

// None gives the empty name, as does a value out of range. The view points at a string literal, so
// it stays valid.
std::string_view keyName(Key key) {
    return key < Key::Count ? kKeyNames[static_cast<std::size_t>(key)] : std::string_view();
}

// Returns None for an empty name and for an unknown one alike; a caller that must tell them apart
// has to check for empty itself, as parsePadBindings does.
Key keyFromName(std::string_view name) {
    if (name.empty()) return Key::None;
    if (sameLetters(name, "Enter")) return Key::Enter; // the name people use for Return
    // Starts at 1 to pass over None's empty name.
    for (std::size_t i = 1; i < KeyCount; ++i)
        if (sameLetters(kKeyNames[i], name)) return static_cast<Key>(i);
    return Key::None;
}

std::string_view padButtonName(PadButton button) {
    return button < PadButton::Count ? kPadNames[static_cast<std::size_t>(button)] : std::string_view();
}

PadButton padButtonFromName(std::string_view name) {
    if (name.empty()) return PadButton::None;
    for (std::size_t i = 1; i < PadButtonCount; ++i)
        if (sameLetters(kPadNames[i], name)) return static_cast<PadButton>(i);
    return PadButton::None;
}

// The defaults begin "SteerLeft:Left+A|SteerRight:Right+D". Every action is written, an unbound
// one as "Throttle:", so reading the line back also restores what was unbound. No key name
// contains '+', ':' or '|', which is what lets the parser split on them.
std::string formatKeyBindings(const InputBindings& bindings) {
    std::string out;
    for (std::size_t i = 0; i < ActionCount; ++i) {
        if (!out.empty()) out += '|';
        out += kActionNames[i];
        out += ':';
        // Tracks names written, not slots, so a free first slot leaves no leading '+'.
        bool first = true;
        for (Key k : bindings.keys[i]) {
            if (k == Key::None) continue;
            if (!first) out += '+';
            out += keyName(k);
            first = false;
        }
    }
    return out;
}

// With the defaults Throttle and Brake come out as "Throttle:|Brake:", since they have no button.
std::string formatPadBindings(const InputBindings& bindings) {
    std::string out;
    for (std::size_t i = 0; i < ActionCount; ++i) {
        if (!out.empty()) out += '|';
        out += kActionNames[i];
        out += ':';
        out += padButtonName(bindings.pad[i]);
    }
    return out;
}

// Actions the line does not mention keep their keys, and an empty line succeeds without changing
// anything. Each part is stored as soon as it is read, so on failure the parts before the bad one
// are already in `bindings`.
bool parseKeyBindings(std::string_view line, InputBindings& bindings, std::string* error) {
    return eachPart(line, error, [&](Action action, std::string_view values) {
        std::array<Key, InputBindings::KeysPerAction> found{};
        std::size_t n = 0;
        while (!values.empty()) {
            const std::size_t plus = values.find('+');
            const std::string_view name = values.substr(0, plus);
            values = plus == std::string_view::npos ? std::string_view() : values.substr(plus + 1);
            const Key k = keyFromName(name);
            // An empty name, as in "A++B", is refused like an unknown one.
            if (k == Key::None) return false;
            // Names beyond the slots are still checked but not kept.
            if (n < found.size()) found[n++] = k;
        }
        bindings.keys[at(action)] = found; // an empty list leaves the action unbound
        return true;
    });
}

bool parsePadBindings(std::string_view line, InputBindings& bindings, std::string* error) {
    return eachPart(line, error, [&](Action action, std::string_view value) {
        const PadButton b = padButtonFromName(value);
        // None stands for both "no button" and "unknown name"; only the empty value may unbind.
        if (b == PadButton::None && !value.empty()) return false;
        bindings.pad[at(action)] = b;
        return true;
    });
}

} // namespace engine
