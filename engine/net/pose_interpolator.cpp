// Snapshot interpolation: map the sender's clock onto ours, then blend the two poses around "now - delay".
#include "engine/net/pose_interpolator.hpp"

#include <algorithm>

namespace engine::net {

void PoseInterpolator::push(const PoseRecord& pose, std::int64_t localUs) {
    std::int64_t senderUs;
    if (count == 0) {
        senderUs = pose.time;
    } else {
        auto delta = static_cast<std::int32_t>(pose.time - lastLow); // wraps every 71 minutes
        if (delta <= 0) return;
        senderUs = lastSenderUs + delta;
    }
    lastLow = pose.time;
    lastSenderUs = senderUs;
    Sample s;
    s.senderUs = senderUs;
    s.position = {pose.position[0], pose.position[1], pose.position[2]};
    s.rotation = glm::normalize(glm::quat(pose.rotation[3], pose.rotation[0], pose.rotation[1], pose.rotation[2]));
    s.velocity = {pose.velocity[0], pose.velocity[1], pose.velocity[2]};
    std::size_t slot = (head + count) % capacity;
    if (count == capacity) head = (head + 1) % capacity;
    else ++count;
    ring[slot] = s;
    offsets[slot] = localUs - senderUs;
    offsetUs = offsets[(head) % capacity];
    for (std::size_t i = 0; i < count; ++i) offsetUs = std::min(offsetUs, offsets[(head + i) % capacity]);
}

bool PoseInterpolator::sample(std::int64_t localUs, float delayS, float extrapolateS, glm::vec3& position,
                              glm::quat& rotation, std::int64_t* standsFor) const {
    if (count == 0) return false;
    std::int64_t t = localUs - static_cast<std::int64_t>(delayS * 1e6f) - offsetUs;
    const Sample& oldest = at(0);
    const Sample& newest = at(count - 1);
    if (standsFor) *standsFor = t;
    if (t <= oldest.senderUs) {
        position = oldest.position;
        rotation = oldest.rotation;
        if (standsFor) *standsFor = oldest.senderUs;
        return true;
    }
    if (t >= newest.senderUs) {
        float ahead = std::min(static_cast<float>(t - newest.senderUs) * 1e-6f, extrapolateS);
        if (standsFor) *standsFor = newest.senderUs + static_cast<std::int64_t>(ahead * 1e6f);
        position = newest.position + newest.velocity * ahead;
        rotation = newest.rotation;
        return true;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const Sample& b = at(i);
        if (b.senderUs < t) continue;
        const Sample& a = at(i - 1);
        float f = static_cast<float>(t - a.senderUs) / static_cast<float>(b.senderUs - a.senderUs);
        position = glm::mix(a.position, b.position, f);
        rotation = glm::slerp(a.rotation, b.rotation, f);
        return true;
    }
    return false;
}

} // namespace engine::net
