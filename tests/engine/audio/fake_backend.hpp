// FakeBackend: a backend that records what it was told, to check the sources' traffic without OpenAL.
#pragma once

#include <map>

#include "engine/audio/audio_backend.hpp"

// Stands in for a sound device by keeping one plain record per voice: setters overwrite its
// fields, play, pause, resume and stop move its state, and nothing is heard. Tests read the
// records back, along with counters of how often play, pitch, position and listener calls arrived.
// Calls reach a record through a checked map lookup, which throws std::out_of_range for an id not
// created or already destroyed, so a stray call shows up at once.
struct FakeVoice {
    std::shared_ptr<const engine::AudioClip> clip;
    engine::VoiceState state = engine::VoiceState::Stopped;
    bool loop = false, spatial = false;
    float pitch = 1.0f, volume = 1.0f;
    glm::vec3 position{0.0f};
    int plays = 0, pitchCalls = 0, positionCalls = 0;
};

class FakeBackend : public engine::AudioBackend {
public:
    std::map<engine::VoiceId, FakeVoice> voices;
    // Falls by one with each createVoice and is not given back by destroyVoice, so it limits
    // voices created in total, not voices alive together. At 0, createVoice returns NoVoice.
    int voicesLeft = 100;
    int listenerCalls = 0;
    glm::vec3 listenerPosition{0.0f};

    FakeVoice& voice(engine::VoiceId v) { return voices.at(v); }
    // Null when there are no voices and also when there are several, so check it before use.
    FakeVoice* only() { return voices.size() == 1 ? &voices.begin()->second : nullptr; }

    bool isNull() const override { return false; }
    const char* deviceName() const override { return "fake"; }
    engine::VoiceId createVoice() override {
        if (voicesLeft == 0) return engine::NoVoice;
        --voicesLeft;
        voices[next] = {};
        // Ids count up from 1 and are not reused, so a late call with a destroyed id cannot land
        // on a newer voice.
        return next++;
    }
    void destroyVoice(engine::VoiceId v) override { voices.erase(v); }
    void setClip(engine::VoiceId v, const std::shared_ptr<const engine::AudioClip>& c) override {
        voice(v).clip = c;
        // Changing the clip leaves the voice stopped even if it was playing.
        voice(v).state = engine::VoiceState::Stopped;
    }
    void play(engine::VoiceId v) override {
        voice(v).state = engine::VoiceState::Playing;
        ++voice(v).plays;
    }
    void pause(engine::VoiceId v) override { voice(v).state = engine::VoiceState::Paused; }
    void resume(engine::VoiceId v) override { voice(v).state = engine::VoiceState::Playing; }
    void stop(engine::VoiceId v) override { voice(v).state = engine::VoiceState::Stopped; }
    engine::VoiceState state(engine::VoiceId v) const override { return voices.at(v).state; }
    // There is no clock here: a playing voice does not run out by itself, and its state changes
    // only when something sets it.
    double playbackTime(engine::VoiceId) const override { return 0.0; }
    void setLoop(engine::VoiceId v, bool l) override { voice(v).loop = l; }
    void setPitch(engine::VoiceId v, float p) override {
        voice(v).pitch = p;
        ++voice(v).pitchCalls;
    }
    void setVolume(engine::VoiceId v, float x) override { voice(v).volume = x; }
    void setSpatial(engine::VoiceId v, bool s, float, float) override { voice(v).spatial = s; }
    void setPosition(engine::VoiceId v, const glm::vec3& p) override {
        voice(v).position = p;
        ++voice(v).positionCalls;
    }
    void setListener(const glm::vec3& p, const glm::vec3&, const glm::vec3&) override {
        listenerPosition = p;
        ++listenerCalls;
    }

private:
    engine::VoiceId next = 1;
};
