// InputDevices: the SDL game controllers and accelerometer that a windowed run opens.
#include "engine/input/input_devices.hpp"

#include <SDL.h>

#include "engine/input/tilt.hpp"

namespace engine {

// Holds the SDL handles for at most four controllers and one accelerometer between open() and
// close(). Opening twice returns true at once, and a failed start leaves the object closed, so
// open() can be tried again. Device events pass through controllerAdded() and controllerRemoved(),
// which fill and empty the slots.
bool InputDevices::open() {
    if (opened) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) return false;
    opened = true;
    // A sensor that fails to open is passed over for the next; finding none still counts as
    // success.
    for (int i = 0, n = SDL_NumSensors(); i < n && !accelerometer; ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) accelerometer = SDL_SensorOpen(i);
    return true;
}

void InputDevices::close() {
    if (!opened) return;
    for (auto*& c : controllers)
        if (c) {
            SDL_GameControllerClose(c);
            c = nullptr;
        }
    if (accelerometer) SDL_SensorClose(accelerometer);
    accelerometer = nullptr;
    // The handles are closed first because they belong to the subsystems that end here.
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    opened = false;
}

void InputDevices::controllerAdded(int deviceIndex) {
    if (!opened || !SDL_IsGameController(deviceIndex)) return;
    // The first empty slot is taken; a fifth controller is ignored.
    for (auto*& c : controllers)
        if (!c) {
            c = SDL_GameControllerOpen(deviceIndex);
            return;
        }
}

void InputDevices::controllerRemoved(std::int32_t instance) {
    // Removal goes by instance id, since device indexes shift as controllers come and go.
    for (auto*& c : controllers)
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == instance) {
            SDL_GameControllerClose(c);
            c = nullptr;
        }
}

bool InputDevices::readAcceleration(glm::vec3& out) const {
    if (!accelerometer) return false;
    float data[3] = {0.0f, 0.0f, 0.0f};
    if (SDL_SensorGetData(accelerometer, data, 3) != 0) return false;
    out = accelerationFromSensor(data, SDL_GetDisplayOrientation(0));
    return true;
}

} // namespace engine
