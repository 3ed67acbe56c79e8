// Input: the runtime's input service: keys, pointers, virtual axes and device tilt, fed by SDL events.
#include "engine/input/input.hpp"

#include <utility>

#include "engine/input/key_map.hpp"

namespace engine {

namespace {

// Touches synthesised from the mouse and mouse events synthesised from touches would count twice.
constexpr Uint32 TouchMouse = SDL_TOUCH_MOUSEID;
constexpr SDL_TouchID MouseTouch = SDL_MOUSE_TOUCHID;

// Any other button becomes Count, which is also the size of the mouseButtons set, so press and
// release drop it as out of range.
MouseButton mouseButtonFrom(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return MouseButton::Left;
    case SDL_BUTTON_RIGHT:
        return MouseButton::Right;
    case SDL_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return MouseButton::Count;
    }
}

} // namespace

Input::Input() {
    // Room for a burst of typing, so a frame's text never allocates.
    pendingText.reserve(256);
    // nextFrame swaps the two strings, so each buffer takes both roles in turn and both need the
    // room.
    frameText.reserve(256);
}

// Withdraws the service only while it is still this object, so an Input provided later in its
// place stays registered.
Input::~Input() {
    if (providedTo && providedTo->service<Input>() == this) providedTo->provide<Input>(nullptr);
}

void Input::provideTo(Runtime& runtime) {
    runtime.provide<Input>(this);
    providedTo = &runtime;
}

glm::vec2 Input::mousePixels(float x, float y) const {
    return glm::vec2(x, y) * screen.pixelRatio; // SDL's mouse is in window points
}

// The mouse is looked for only at the front of the list. Before it is seen the answer is (0, 0),
// the same as a mouse in that corner.
glm::vec2 Input::mousePosition() const {
    const auto& list = pointerTracker.pointers();
    return !list.empty() && list.front().isMouse ? list.front().position : glm::vec2(0.0f);
}

// Presses, releases, typed text, wheel and focus changes wait in pending state until nextFrame.
// Held buttons and the pads' sticks change at once, so a held query made before the next roll
// already sees the event.
void Input::handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const Key k = keyFromScancode(e.key.keysym.scancode);
        // Keys without an entry in Key stop here, so None is never marked as held.
        if (k == Key::None) break;
        if (e.type == SDL_KEYDOWN) {
            // press() ignores auto-repeat by itself, but pendingKey would not: without this test a
            // key kept down would be reported by lastKeyDown again and again. Of several presses
            // in one frame the last one stays.
            if (!e.key.repeat) pendingKey = k;
            keys.press(index(k));
        } else
            keys.release(index(k));
        break;
    }
    case SDL_TEXTINPUT:
        // Appended, because several text events can arrive within one frame.
        pendingText += e.text.text;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != TouchMouse)
            pointerTracker.mouseMoved(
                mousePixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == TouchMouse) break;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const MouseButton b = mouseButtonFrom(e.button.button);
        if (down)
            mouseButtons.press(index(b));
        else
            mouseButtons.release(index(b));
        // A click carries its own position, so the pointer is right even when no motion event came
        // before it.
        const glm::vec2 p = mousePixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        // Only the left button presses or releases the pointer; the others just bring its position
        // up to date.
        if (b != MouseButton::Left)
            pointerTracker.mouseMoved(p);
        else if (down)
            pointerTracker.mousePressed(p);
        else
            pointerTracker.mouseReleased(p);
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == TouchMouse) break;
        // With flipped (natural) scrolling SDL reports the opposite sign. A flipped preciseY of -1
        // becomes +1, so y > 0 means up in both modes.
        const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        pendingWheel += glm::vec2(e.wheel.preciseX, e.wheel.preciseY) * flip;
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (e.tfinger.touchId == MouseTouch) break;
        // Finger positions come normalised to the window.
        glm::vec2 p(e.tfinger.x * static_cast<float>(screen.width),
                    e.tfinger.y * static_cast<float>(screen.height));
        if (e.type == SDL_FINGERDOWN)
            pointerTracker.touchBegan(e.tfinger.fingerId, p);
        else if (e.type == SDL_FINGERMOTION)
            pointerTracker.touchMoved(e.tfinger.fingerId, p);
        else
            pointerTracker.touchEnded(e.tfinger.fingerId, p);
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
        gamepads.axisMoved(e.caxis.which, static_cast<SDL_GameControllerAxis>(e.caxis.axis), e.caxis.value);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // gamepads records what each pad holds and answers padButton; padButtons below supplies
        // the down edge for padButtonDown.
        gamepads.buttonChanged(e.cbutton.which, static_cast<SDL_GameControllerButton>(e.cbutton.button),
                               down);
        // PadButton follows SDL's button order, one place on for None.
        if (static_cast<std::size_t>(e.cbutton.button) + 1 >= PadButtonCount) break;
        // SDL's A is 0 and becomes 1, the first after None. Buttons without a PadButton have left
        // just above, after gamepads recorded them.
        const auto b = static_cast<PadButton>(e.cbutton.button + 1);
        if (down) {
            pendingPad = b;
            padButtons.press(index(b));
        } else {
            padButtons.release(index(b));
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) pendingFocusLost = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) pendingFocusGained = true;
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // Here SDL's `which` is a device index. In the removal event it is an instance id, the id
        // that axis and button events carry too.
        devices.controllerAdded(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Clears the pad's slot, so its sticks and buttons stop counting and another pad can take
        // the place.
        gamepads.removed(e.cdevice.which);
        devices.controllerRemoved(e.cdevice.which);
        break;
    default:
        break;
    }
}

// The screen is copied each frame, so events handled until the next call are placed with this
// size. Without a Screen service the last one set stays.
void Input::beginFrame(Runtime& runtime) {
    if (const Screen* s = runtime.service<Screen>()) screen = *s;
    nextFrame(runtime.time().unscaledDeltaTime);
}

// Call it once per frame: a second call with no events in between would replace this frame's
// downs, text and wheel with empty ones.
void Input::nextFrame(float unscaledDeltaTime) {
    keys.roll();
    mouseButtons.roll();
    padButtons.roll();
    // Handing over and resetting in one step makes each of these values last a single frame.
    lastKey = std::exchange(pendingKey, Key::None);
    lastPad = std::exchange(pendingPad, PadButton::None);
    frameFocusLost = std::exchange(pendingFocusLost, false);
    frameFocusGained = std::exchange(pendingFocusGained, false);
    pointerTracker.roll();
    std::swap(pendingText, frameText); // both keep their capacity
    // After the swap this holds the previous frame's text, which would otherwise be delivered
    // again.
    pendingText.clear();
    frameWheel = pendingWheel;
    pendingWheel = glm::vec2(0.0f);
    // The emulation is stepped only when the sensor gives no reading. Q alone makes the keys' push
    // 0 - 1 = -1; the stronger of keys and pad then drives the tilt.
    if (!devices.readAcceleration(sensorValue)) {
        const float keysPush = pair(Action::TiltLeft, Action::TiltRight);
        const float padPush = strongest(gamepads.tiltStick(), padPair(Action::TiltLeft, Action::TiltRight));
        tilt.step(strongest(keysPush, padPush), unscaledDeltaTime);
    }
}

// None is ruled out before the shift back to SDL's order, where it would fall below the first
// button. A goes from 1 to 0.
bool Input::padButton(PadButton b) const {
    // Held comes from the pads themselves, so an unplugged pad holds nothing down.
    return b != PadButton::None && gamepads.button(static_cast<SDL_GameControllerButton>(index(b) - 1));
}

bool Input::held(Action action) const {
    for (Key k : binding.keys[index(action)])
        if (k != Key::None && key(k)) return true;
    return false;
}

// Opposite actions held together cancel out: 1 - 1 = 0.
float Input::pair(Action negative, Action positive) const {
    return (held(positive) ? 1.0f : 0.0f) - (held(negative) ? 1.0f : 0.0f);
}

float Input::padHeld(Action action) const {
    const PadButton b = binding.pad[index(action)];
    return b != PadButton::None && padButton(b) ? 1.0f : 0.0f;
}

float Input::padPair(Action negative, Action positive) const {
    return padHeld(positive) - padHeld(negative);
}

// Goes through the actions, so rebinding a key changes the axis with no change here. Horizontal
// and Vertical give -1, 0 or 1, Jump 0 or 1.
float Input::keyboardAxis(Axis axis) const {
    switch (axis) {
    case Axis::Horizontal:
        return pair(Action::SteerLeft, Action::SteerRight);
    case Axis::Vertical:
        return pair(Action::Brake, Action::Throttle);
    case Axis::Jump:
        return held(Action::Handbrake) ? 1.0f : 0.0f;
    default:
        return 0.0f;
    }
}

// Stick and buttons compete instead of adding up, which keeps the axis within -1 to 1: a stick at
// 0.3 with the D-pad pushed right gives 1, not 1.3.
float Input::gamepadAxis(Axis axis) const {
    switch (axis) {
    case Axis::Horizontal:
        return strongest(gamepads.horizontal(), padPair(Action::SteerLeft, Action::SteerRight));
    case Axis::Vertical:
        return strongest(gamepads.vertical(), padPair(Action::Brake, Action::Throttle));
    case Axis::Jump:
        return padHeld(Action::Handbrake);
    default:
        return 0.0f;
    }
}

float Input::getAxisRaw(Axis axis) const {
    return axes.combine(axis, keyboardAxis(axis), gamepadAxis(axis));
}

// `source` identifies the on-screen button; releaseButtonAxis gets no axis name, so it needs the
// same pointer.
void Input::setButtonAxis(const void* source, std::string_view axis, float value) {
    axes.setButton(source, axisFromName(axis), value);
}

void Input::releaseButtonAxis(const void* source) {
    axes.releaseButton(source);
}

void Input::setAxisOverride(std::string_view axis, float value) {
    axes.setOverride(axisFromName(axis), value);
}

void Input::clearAxisOverride(std::string_view axis) {
    axes.clearOverride(axisFromName(axis));
}

void Input::clearAxisOverrides() {
    axes.clearOverrides();
}

// A pinned value comes first, then the sensor, then the emulation. Until the first reading
// sensorValue is (0, 0, -1), a device lying level.
glm::vec3 Input::acceleration() const {
    if (pinned) return pinnedValue;
    return devices.hasAccelerometer() ? sensorValue : tilt.acceleration();
}

// Kept apart from sensorValue and the tilt, which nextFrame goes on updating, so clearing the pin
// returns to current values.
void Input::setEmulatedAcceleration(glm::vec3 value) {
    pinnedValue = value;
    pinned = true;
}

} // namespace engine
