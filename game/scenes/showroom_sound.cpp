// ShowroomEngine: one engine sound at a time, pitched as the car's Drive pitches it.
#include "game/scenes/showroom_sound.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/time.hpp"
#include "game/garage/changeCar.hpp"

namespace game {

float ShowroomEngine::pitchAt(const Voice& voice, float rpm) {
    return std::fmin(voice.highPitch, voice.lowPitch + (voice.highPitch - voice.lowPitch) * rpm) * 0.25f;
}

void ShowroomEngine::update() {
    if (!showroom) return;
    const int car = showroom->currentCar;
    const bool known = car >= 0 && car < static_cast<int>(voices.size());
    // The old voice stops before the new one starts, so two never overlap. An index outside voices
    // becomes -1, which is silence.
    if (car != playing) {
        if (playing >= 0 && voices[static_cast<std::size_t>(playing)].source)
            voices[static_cast<std::size_t>(playing)].source->stop();
        playing = known ? car : -1;
        since = 0.0f;
        if (playing >= 0 && voices[static_cast<std::size_t>(playing)].source)
            voices[static_cast<std::size_t>(playing)].source->play();
    }
    if (playing < 0) return;
    const Voice& voice = voices[static_cast<std::size_t>(playing)];
    if (!voice.source) return;
    since += time().unscaledDeltaTime;
    // Half a sine wave: 0 at the start, 1 at 0.75 s, back to 0 at 1.5 s, so the pitch returns to
    // idle without a jump.
    const float blip = since < revSeconds ? std::sin(glm::pi<float>() * since / revSeconds) : 0.0f;
    voice.source->setPitch(pitchAt(voice, idleRpm + (revRpm - idleRpm) * blip));
}

} // namespace game
