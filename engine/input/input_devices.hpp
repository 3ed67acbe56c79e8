// InputDevices: the SDL game controllers and accelerometer that a windowed run opens.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

struct _SDL_GameController;
struct _SDL_Sensor;

namespace engine {

// The only part of input that needs SDL initialised; headless runs never open it.
class InputDevices {
public:
    InputDevices() = default;
    InputDevices(const InputDevices&) = delete;
    InputDevices& operator=(const InputDevices&) = delete;
    ~InputDevices() { close(); }

    // Starts SDL's controller and sensor parts and opens the first accelerometer, if any. Controllers
    // present at start arrive as "added" events right after.
    bool open();
    void close();
    bool isOpen() const { return opened; }

    void controllerAdded(int deviceIndex);
    void controllerRemoved(std::int32_t instance);

    bool hasAccelerometer() const { return accelerometer != nullptr; }
    // In the game's axes and g; false without a sensor.
    bool readAcceleration(glm::vec3& out) const;

private:
    std::array<_SDL_GameController*, 4> controllers{};
    _SDL_Sensor* accelerometer = nullptr;
    bool opened = false;
};

} // namespace engine
