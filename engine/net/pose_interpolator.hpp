// The poses received for one copy, and where the copy stands at a given local time.
#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/net/wire/protocol.hpp"

namespace engine::net {

class PoseInterpolator {
public:
    struct Sample {
        std::int64_t senderUs = 0; // the sender's clock, unwrapped
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 velocity{0.0f};
    };
    // Keeps the pose unless it is older than the newest (unreliable delivery may reorder).
    void push(const PoseRecord& pose, std::int64_t localUs);
    bool empty() const { return count == 0; }
    // The pose at local time `localUs` seen `delayS` late; past the newest it runs on with the
    // velocity for at most `extrapolateS`.
    // `standsFor`, when given, gets the sender's time the pose stands for (extrapolated ones included).
    bool sample(std::int64_t localUs, float delayS, float extrapolateS, glm::vec3& position, glm::quat& rotation,
                std::int64_t* standsFor = nullptr) const;
    void clear() { count = 0; }

private:
    static constexpr std::size_t capacity = 8;
    const Sample& at(std::size_t i) const { return ring[(head + i) % capacity]; } // 0: oldest
    std::array<Sample, capacity> ring{};
    std::size_t head = 0, count = 0;
    std::int64_t lastSenderUs = 0;
    std::uint32_t lastLow = 0;
    // local minus sender clock, the smallest seen lately: the sample that travelled fastest
    std::int64_t offsetUs = 0;
    std::array<std::int64_t, capacity> offsets{};
};

} // namespace engine::net
