// Platform: which kind of device the build runs on, for the few settings that differ by platform.
#pragma once

namespace engine {

enum class Platform { Android, Desktop };

constexpr Platform runningPlatform() {
#if defined(__ANDROID__)
    return Platform::Android;
#else
    return Platform::Desktop;
#endif
}

} // namespace engine
