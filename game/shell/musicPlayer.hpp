// musicPlayer: the background music, kept across scene loads, the town's own song in free drive.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

namespace game {

class musicPlayer : public engine::Component {
public:
    engine::AudioSource* audioSource = nullptr;                       // what playSound plays
    std::vector<std::shared_ptr<const engine::AudioClip>> audioClips; // the songs
    std::vector<std::string> songNames;                               // no behaviour reads them
    std::int32_t Index = 0;                                           // the song "LowPolyCity" plays
    engine::Object* thisText = nullptr; // the race scene's song title; nothing reads it
    bool playSoundbool = false;         // a request to play; nothing sets it

    // Keeps its object across loads, unless a music player already plays: then this one goes, so that a
    // scene loaded again never adds a second song.
    void awake() override;
    void update() override;

    void playSound();
};

} // namespace game
