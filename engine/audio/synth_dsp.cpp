// Small building blocks of the synthesiser: noise, wavetables, envelopes, loop seams and PCM output.
#include "engine/audio/synth_dsp.hpp"

#include <algorithm>

namespace engine::synth {

// Turns rendered float buffers into 16-bit clips. A loop has to be folded before conversion,
// because folding drops the last fade samples and changes the first ones, while toClip scales by
// the loudest sample in what it is given. A zero fade, or a buffer of 2 * fade samples or fewer,
// is left as it is.
void foldLoopSeam(std::vector<float>& buffer, std::size_t fade) {
    if (fade == 0 || buffer.size() <= 2 * fade) return;
    const std::size_t n = buffer.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        // The half-sample offset keeps x strictly between 0 and 1: a fade of 4 gives 0.125, 0.375,
        // 0.625, 0.875.
        double x = (static_cast<double>(i) + 0.5) / static_cast<double>(fade);
        float in = static_cast<float>(std::sin(x * TwoPi / 4.0));
        float out = static_cast<float>(std::cos(x * TwoPi / 4.0));
        buffer[i] = buffer[i] * in + buffer[n + i] * out;
    }
    buffer.resize(n);
}

AudioClip toClip(std::string name, const std::vector<float>& buffer, float peak) {
    float loudest = 0.0f;
    for (float s : buffer) loudest = std::max(loudest, std::fabs(s));
    // A silent or empty buffer gets scale 0 instead of a division by zero.
    const float scale = loudest > 0.0f ? peak * 32767.0f / loudest : 0.0f;
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = SampleRate;
    clip.samples.resize(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i)
        clip.samples[i] =
            static_cast<std::int16_t>(std::lround(std::clamp(buffer[i] * scale, -32767.0f, 32767.0f)));
    return clip;
}

AudioClip lengthOnly(std::string name, std::size_t sampleCount) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.sampleRate = SampleRate;
    clip.silentSampleCount = sampleCount;
    return clip;
}

} // namespace engine::synth
