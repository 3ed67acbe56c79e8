// Input: the runtime's input service: keys, pointers, virtual axes and device tilt, fed by SDL events.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <SDL_events.h>

#include <glm/glm.hpp>

#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/button_states.hpp"
#include "engine/input/gamepads.hpp"
#include "engine/input/input_bindings.hpp"
#include "engine/input/input_devices.hpp"
#include "engine/input/key.hpp"
#include "engine/input/pointer.hpp"
#include "engine/input/pointer_tracker.hpp"
#include "engine/input/tilt.hpp"
#include "engine/input/virtual_axes.hpp"

namespace engine {

enum class MouseButton : unsigned char { Left, Right, Middle, Count };

// Desktop bindings of the virtual axes (the keys and pad buttons are InputBindings, remappable; these are
// the defaults):
//   Horizontal: Left/A -1, Right/D +1; gamepad left stick x, or the D-pad.
//   Vertical:   Up/W +1, Down/S -1; gamepad right trigger minus left trigger, or left stick y.
//   Jump:       Space 1; gamepad A.
// Without an accelerometer the tilt is emulated: Q leans left, E leans right (to 0.5 g, back to level
// when released); the gamepad's right stick x or its shoulder buttons do the same.
//
// Events come in between frames through handleEvent; beginFrame makes them this frame's state, so
// "down this frame" lasts exactly one frame. With no SDL set up at all (headless) nothing arrives and
// the axes come from on-screen buttons and overrides only.
class Input : public FrameSystem {
public:
    Input();
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Makes this the runtime's Input service until it goes; the runtime must outlive it. The app
    // also registers it as a frame system, and feeds it every SDL event of the window loop.
    void provideTo(Runtime& runtime);

    void handleEvent(const SDL_Event& event);
    void beginFrame(Runtime& runtime) override;
    // The same roll without a runtime; the length of the frame drives the tilt emulation.
    void nextFrame(float unscaledDeltaTime);

    // Gamepads and the accelerometer, in a window after SDL_Init; a headless run never calls it.
    bool openDevices() { return devices.open(); }

    bool key(Key k) const { return keys.held(index(k)); }
    bool keyDown(Key k) const { return keys.down(index(k)); }
    bool keyUp(Key k) const { return keys.up(index(k)); }
    // Gamepad buttons of any connected pad.
    bool padButton(PadButton b) const;
    bool padButtonDown(PadButton b) const { return padButtons.down(index(b)); }
    // The last key or pad button that went down this frame (None when none did): for rebinding.
    Key lastKeyDown() const { return lastKey; }
    PadButton lastPadButtonDown() const { return lastPad; }

    // Which keys and pad buttons drive the axes and the tilt; the defaults until set.
    const InputBindings& bindings() const { return binding; }
    void setBindings(const InputBindings& b) { binding = b; }

    // The window lost (or got back) the keyboard focus during the last frame: the player switched away.
    bool focusLost() const { return frameFocusLost; }
    bool focusGained() const { return frameFocusGained; }

    // UTF-8 typed during the last frame, for input fields.
    const std::string& textInput() const { return frameText; }

    glm::vec2 mousePosition() const;
    bool mouseButton(MouseButton b) const { return mouseButtons.held(index(b)); }
    bool mouseButtonDown(MouseButton b) const { return mouseButtons.down(index(b)); }
    bool mouseButtonUp(MouseButton b) const { return mouseButtons.up(index(b)); }
    glm::vec2 mouseWheel() const { return frameWheel; } // y > 0 scrolls up
    // This frame's mouse (id 0, once it was seen) and touches, in drawable pixels.
    const std::vector<Pointer>& pointers() const { return pointerTracker.pointers(); }

    // Raw, no smoothing; 0 for an unknown name.
    float getAxisRaw(std::string_view name) const { return getAxisRaw(axisFromName(name)); }
    float getAxisRaw(Axis axis) const;
    // An on-screen touch-axis button while pressed; released on let go or when switched off.
    void setButtonAxis(const void* source, std::string_view axis, float value);
    void releaseButtonAxis(const void* source);
    // Forces an axis, over every device and button: for tests and scripted drivers.
    void setAxisOverride(std::string_view axis, float value);
    void clearAxisOverride(std::string_view axis);
    void clearAxisOverrides();

    // Where gravity pulls, in g, in the screen's axes: x about 0 lying level, about ±1 on its side.
    glm::vec3 acceleration() const;
    bool hasAccelerometer() const { return devices.hasAccelerometer(); }
    // Pins the acceleration, sensor or not, until cleared.
    void setEmulatedAcceleration(glm::vec3 value);
    void clearEmulatedAcceleration() { pinned = false; }

    // Drawable size used to place touches and the mouse; the runtime's Screen service when there is one.
    void setScreen(const Screen& s) { screen = s; }

private:
    template <class E> static std::size_t index(E e) { return static_cast<std::size_t>(e); }
    glm::vec2 mousePixels(float x, float y) const;
    float keyboardAxis(Axis axis) const;
    float gamepadAxis(Axis axis) const;
    bool held(Action action) const;
    float pair(Action negative, Action positive) const;
    float padHeld(Action action) const;
    float padPair(Action negative, Action positive) const;

    Runtime* providedTo = nullptr;
    ButtonStates<KeyCount> keys;
    ButtonStates<static_cast<std::size_t>(MouseButton::Count)> mouseButtons;
    ButtonStates<PadButtonCount> padButtons;
    InputBindings binding = InputBindings::defaults();
    Key pendingKey = Key::None, lastKey = Key::None;
    PadButton pendingPad = PadButton::None, lastPad = PadButton::None;
    bool pendingFocusLost = false, frameFocusLost = false;
    bool pendingFocusGained = false, frameFocusGained = false;
    PointerTracker pointerTracker;
    VirtualAxes axes;
    Gamepads gamepads;
    InputDevices devices;
    TiltEmulator tilt;
    Screen screen;
    std::string pendingText, frameText;
    glm::vec2 pendingWheel{0.0f}, frameWheel{0.0f};
    glm::vec3 sensorValue{0.0f, 0.0f, -1.0f};
    glm::vec3 pinnedValue{0.0f};
    bool pinned = false;
};

} // namespace engine
