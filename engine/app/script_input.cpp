// Script commands that act as the player's hands: press LABEL, focus NAME, key NAME [S], type TEXT. Each
// sends the SDL events a mouse or keyboard would, so the game hears them through its usual input paths.
#include <cmath>
#include <cstring>

#include "engine/app/script_builtins.hpp"
#include "engine/app/script_commands.hpp"
#include "engine/app/script_keys.hpp"
#include "engine/app/script_screen.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/ui/input_field.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// SDL_Event is a union, so only the member that belongs to the type is filled: motion for a move,
// button for a press or release. The position is in window points, with y running down.
SDL_Event mouseEvent(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        // The state has to agree with the event type, since a listener may read either one.
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Modifiers and the repeat flag stay zero, so each press reads as a fresh one with no Shift or
// Ctrl held.
SDL_Event keyEvent(const ScriptKey& key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = key.scancode;
    e.key.keysym.sym = key.sym;
    return e;
}

// Presses the middle of a button or field with the left mouse button and lets go a frame later; a field
// must then hold the focus.
class ClickAction : public ScriptAction {
public:
    // With `field` set the action looks for input fields and takes a third step to check the
    // focus; without it, it looks for buttons and is done at the release.
    ClickAction(std::string label, bool field) : label(std::move(label)), field(field) {}

    ScriptStatus step(ScriptContext& context) override {
        UiSystem* ui = context.runtime.service<UiSystem>();
        if (!ui) return ScriptStatus::failed("there is no UI to press");
        // The phase moves on before the work is done, so each call to step() does one stage:
        // press, release, focus check.
        switch (phase++) {
        case 0:
            return pressDown(context, *ui);
        case 1:
            context.send(mouseEvent(SDL_MOUSEBUTTONUP, x, y));
            // A field needs one more step, because the focus can only be checked after the frame
            // that hears the release.
            return field ? ScriptStatus::running() : ScriptStatus::done();
        default: {
            // A null focus and a focus on some other kind of widget both give null here, and both
            // fail.
            auto* focused = dynamic_cast<InputField*>(ui->focus());
            if (focused && sameWords(focused->object().name, label)) return ScriptStatus::done();
            return ScriptStatus::failed("the input field \"" + label + "\" did not take the focus");
        }
        }
    }

private:
    // Finds the widget, turns its centre into a window point and presses there only if a raycast
    // at that point finds the same widget. Every failure returns before an event is sent, so a
    // failed press leaves no button held down.
    ScriptStatus pressDown(ScriptContext& context, UiSystem& ui) {
        const std::vector<ScreenWidget> widgets = widgetsOnScreen(ui, field);
        const ScreenWidget* target = findWidget(widgets, label, !field);
        if (!target)
            return ScriptStatus::failed(field ? "no active, interactable input field is named \"" + label +
                                                    "\"; fields on screen: " + describeWidgets(widgets)
                                              : "no active, interactable button is named or labelled \"" +
                                                    label +
                                                    "\"; buttons on screen: " + describeWidgets(widgets));
        // The UI's pixels run up from the bottom; the window's points run down from the top.
        const Screen screen = ui.screen();
        // A ratio of zero or less would break the divisions below, so it counts as 1.
        const float ratio = screen.pixelRatio > 0.0f ? screen.pixelRatio : 1.0f;
        // With a ratio of 2 and a height of 1000, a centre at (301, 400) becomes the point x =
        // floor(150.5) = 150, y = floor(600 / 2) = 300.
        x = static_cast<int>(std::floor(target->centre.x / ratio));
        y = static_cast<int>(std::floor((static_cast<float>(screen.height) - target->centre.y) / ratio));
        // The whole-number point is turned back into UI pixels, so that the raycast tests the spot
        // the event will carry and not the exact centre. The example above gives (300, 400), one
        // pixel left of the centre.
        const glm::vec2 seen(static_cast<float>(x) * ratio,
                             static_cast<float>(screen.height) - static_cast<float>(y) * ratio);
        UiBehaviour* hit = ui.raycast(seen);
        // Any other widget on top fails the press, and so does no hit at all, in which case the
        // message names no cover.
        if (hit != target->widget) {
            const std::string what = field ? "input field" : "button";
            return ScriptStatus::failed("the " + what + " \"" + label + "\" is covered at its centre" +
                                        (hit ? " by \"" + hit->object().name + "\"" : ""));
        }
        // The move goes first, so that the pointer is already over the widget when the button goes
        // down; both reach the game in the same frame.
        context.send(mouseEvent(SDL_MOUSEMOTION, x, y));
        context.send(mouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
        return ScriptStatus::running();
    }

    std::string label;
    bool field;
    int phase = 0;
    // Kept from the press, so that the release lands on the same point even if the layout has
    // moved since.
    int x = 0, y = 0; // window points
};

// Sends the key down on the first step and the key up on a later one. For a hold of 0.5 s begun at
// 2.0, steps answer running until the clock reaches 2.5. The small tolerance keeps rounding in the
// clock from adding a frame to the hold.
class KeyAction : public ScriptAction {
public:
    KeyAction(ScriptKey key, double holdSeconds) : key(key), hold(holdSeconds) {}
    ScriptStatus step(ScriptContext& context) override {
        if (start < 0.0) {
            start = context.now();
            context.send(keyEvent(key, true));
            return ScriptStatus::running();
        }
        // A tap lets go after one frame; a hold after its seconds of game time.
        if (hold > 0.0 && context.now() - start + 1e-6 < hold) return ScriptStatus::running();
        context.send(keyEvent(key, false));
        return ScriptStatus::done();
    }

private:
    ScriptKey key;
    // Zero means a tap.
    double hold;
    // Negative until the key has gone down; the clock's value at the press after that.
    double start = -1.0;
};

// Sends the whole text within one step, so all its pieces reach the game in the same frame.
// Returns the failure, or an empty string on success, as ScriptAction::once expects.
std::string typeInto(ScriptContext& context, const std::string& text) {
    UiSystem* ui = context.runtime.service<UiSystem>();
    if (!ui || !dynamic_cast<InputField*>(ui->focus()))
        return "no input field has the focus (focus NAME first)";
    // SDL hands typed text over in pieces of at most 31 bytes, cut between characters.
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // One byte is left for the terminating zero.
    const std::size_t room = sizeof(e.text.text) - 1;
    for (std::size_t at = 0; at < text.size();) {
        // Plain text of 40 bytes goes out as 31 and 9. If a two-byte character lies at bytes 30
        // and 31, the cut moves back from 31 to 30 and the character opens the next piece whole.
        std::size_t end = std::min(text.size(), at + room);
        while (end < text.size() && end > at && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        // Clearing the buffer ends the piece with a zero and removes what a longer piece before it
        // left behind.
        std::memset(e.text.text, 0, sizeof(e.text.text));
        std::memcpy(e.text.text, text.data() + at, end - at);
        context.send(e);
        at = end;
    }
    return "";
}

} // namespace

// The factories check arguments while the script loads, so an unknown key name stops it before any
// line runs. Whether a widget or a focused field exists is only known when the action steps.
void addInputCommands(ScriptCommands& commands) {
    commands.add("press", "press LABEL",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     if (args.empty()) {
                         error = "press needs a label";
                         return nullptr;
                     }
                     return std::make_unique<ClickAction>(joinWords(args), false);
                 });
    commands.add("focus", "focus NAME",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     // The words are not joined here, so a name with spaces has to be quoted.
                     if (args.size() != 1) {
                         error = "focus takes the input field's object name";
                         return nullptr;
                     }
                     return std::make_unique<ClickAction>(args[0], true);
                 });
    commands.add("key", "key NAME [S]",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     // No error text is set for a wrong number of arguments; the usage is what
                     // explains it.
                     if (args.empty() || args.size() > 2) return nullptr;
                     std::optional<ScriptKey> key = scriptKey(args[0]);
                     if (!key) {
                         error = "unknown key \"" + args[0] + "\" (keys: " + kScriptKeyNames + ")";
                         return nullptr;
                     }
                     double hold = 0;
                     // readTimeout refuses 0, so a tap is asked for by leaving the seconds out.
                     if (args.size() == 2 && !readTimeout(args[1], hold, error)) return nullptr;
                     return std::make_unique<KeyAction>(*key, hold);
                 });
    commands.add("type", "type TEXT",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     if (args.empty()) {
                         error = "type needs a text";
                         return nullptr;
                     }
                     // The joined text is captured by value, because the action runs long after
                     // the factory's arguments are gone.
                     return ScriptAction::once(
                         [text = joinWords(args)](ScriptContext& c) { return typeInto(c, text); });
                 });
}

} // namespace engine
