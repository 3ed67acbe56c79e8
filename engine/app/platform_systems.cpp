// The frame systems of a run, in frame order: input, the render backend, the UI, sound, then the hook's.
#include "engine/app/application.hpp"
#include "engine/app/displays.hpp"

#include "engine/audio/audio_device.hpp"
#include "engine/audio/sound_bank.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/ui_backend.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void Application::startSystems(std::unique_ptr<Renderer> backend, bool windowed) {
    // Input rolls this frame's keys in beginFrame, before the UI reads its pointers.
    rt->provide<Displays>(screens.get());
    input = &addSystem(std::make_unique<Input>());
    rt->provide<Input>(input);
    if (windowed) input->openDevices();
    // The UI draws its 2D layer over the 3D picture, so it comes after the renderer.
    renderBackend = std::move(backend);
    rt->addFrameSystem(*renderBackend);
    addSystem(std::make_unique<UiSystem>(*rt, windowed ? makeGlUiBackend() : nullptr));
    // Headless runs keep the null sound backend; a window without a sound device falls back to it.
    AudioDevice& audio = addSystem(AudioDevice::open(rt->log(), !windowed));
    audio.provideTo(*rt);
    // Nothing will play a sample without a device: the clips keep only their lengths.
    sounds = std::make_unique<SoundBank>(audio.isNull() ? synth::Detail::LengthOnly : synth::Detail::Samples);
    rt->provide<SoundBank>(sounds.get());
    if (systemsHook) systemsHook(*this, windowed);
}

void Application::stopSystems() {
    if (!rt) return;
    // Components that outlive the loop (the scene is unloaded later) must not reach a freed service.
    if (input) rt->provide<Input>(nullptr);
    input = nullptr;
    rt->provide<Displays>(nullptr);
    screens.reset();
    rt->provide<SoundBank>(nullptr); // the clips themselves live on in the sources that hold them
    while (!ownedSystems.empty()) {
        rt->removeFrameSystem(*ownedSystems.back());
        ownedSystems.pop_back();
    }
    if (renderBackend) {
        rt->removeFrameSystem(*renderBackend);
        renderBackend.reset();
    }
}

} // namespace engine
