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
    // The same, frame after frame: when news ends a run past the newest pose, the copy does not jump
    // to where the news puts it but closes the gap over about `settleS` seconds (a wide one at
    // `closeSpeed` at most); a gap of more than `snapMetres` (a car put back on the road) is closed at once.
    bool follow(std::int64_t localUs, float delayS, float extrapolateS, glm::vec3& position, glm::quat& rotation,
                std::int64_t* standsFor = nullptr);
    void clear() {
        count = 0;
        ahead = false;
        correction = glm::vec3(0.0f);
    }

    static constexpr float settleS = 0.05f;    // s
    static constexpr float closeSpeed = 15.0f; // m/s at most at which a gap closes
    // m: a gap this wide is closed at once, and two poses whose speeds leave this much of their distance
    // unexplained are a car put elsewhere, which is shown where it was until the moment it moved
    static constexpr float snapMetres = 3.0f;

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        std::int64_t standsFor = 0;
        bool ahead = false; // run on past the newest pose
    };
    bool evaluate(std::int64_t localUs, float delayS, float extrapolateS, Pose& out) const;
    static glm::vec3 runOn(const Sample& from, std::int64_t senderUs, float extrapolateS);
    static constexpr std::size_t capacity = 8;
    const Sample& at(std::size_t i) const { return ring[(head + i) % capacity]; } // 0: oldest
    std::array<Sample, capacity> ring{};
    std::size_t head = 0, count = 0;
    std::int64_t lastSenderUs = 0;
    std::uint32_t lastLow = 0;
    // local minus sender clock, the smallest seen lately: the sample that travelled fastest
    std::int64_t offsetUs = 0;
    std::array<std::int64_t, capacity> offsets{};
    // follow's state: the pose last run on from, and the gap still being closed
    bool ahead = false;
    Sample aheadFrom;
    glm::vec3 correction{0.0f};
    std::int64_t lastFollowUs = 0;
};

} // namespace engine::net
