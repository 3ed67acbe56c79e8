// AudioListener: where the ears are; put on the camera. The last one enabled is the one heard from.
#pragma once

#include "engine/core/component.hpp"

namespace engine {

class AudioDevice;

class AudioListener : public Component {
public:
    ~AudioListener() override;
    void onEnable() override;
    void onDisable() override;

    // The device stopped listening to this one (it went, or another listener took over).
    void deviceGone() { device = nullptr; }

private:
    AudioDevice* device = nullptr;
};

} // namespace engine
