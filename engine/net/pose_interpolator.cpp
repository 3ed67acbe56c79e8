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

glm::vec3 PoseInterpolator::runOn(const Sample& from, std::int64_t senderUs, float extrapolateS) {
    const float ahead = std::min(static_cast<float>(senderUs - from.senderUs) * 1e-6f, extrapolateS);
    return from.position + from.velocity * std::max(ahead, 0.0f);
}

bool PoseInterpolator::evaluate(std::int64_t localUs, float delayS, float extrapolateS, Pose& out) const {
    if (count == 0) return false;
    std::int64_t t = localUs - static_cast<std::int64_t>(delayS * 1e6f) - offsetUs;
    const Sample& oldest = at(0);
    const Sample& newest = at(count - 1);
    out.standsFor = t;
    out.ahead = false;
    if (t <= oldest.senderUs) {
        out.position = oldest.position;
        out.rotation = oldest.rotation;
        out.standsFor = oldest.senderUs;
        return true;
    }
    if (t >= newest.senderUs) {
        const float ahead = std::min(static_cast<float>(t - newest.senderUs) * 1e-6f, extrapolateS);
        out.standsFor = newest.senderUs + static_cast<std::int64_t>(ahead * 1e6f);
        out.position = runOn(newest, t, extrapolateS);
        out.rotation = newest.rotation;
        out.ahead = t > newest.senderUs;
        return true;
    }
    for (std::size_t i = 1; i < count; ++i) {
        const Sample& b = at(i);
        if (b.senderUs < t) continue;
        const Sample& a = at(i - 1);
        const float span = static_cast<float>(b.senderUs - a.senderUs);
        // A move the two poses' speeds cannot account for is the owner putting the car somewhere else
        // (back on the road): shown sliding across, it would be nowhere the owner ever had it.
        const glm::vec3 driven = a.position + (a.velocity + b.velocity) * (0.5f * span * 1e-6f);
        if (glm::length(b.position - driven) > snapMetres) {
            out.position = runOn(a, t, span * 1e-6f);
            out.rotation = a.rotation;
            return true;
        }
        float f = static_cast<float>(t - a.senderUs) / span;
        out.position = glm::mix(a.position, b.position, f);
        out.rotation = glm::slerp(a.rotation, b.rotation, f);
        return true;
    }
    return false;
}

bool PoseInterpolator::sample(std::int64_t localUs, float delayS, float extrapolateS, glm::vec3& position,
                              glm::quat& rotation, std::int64_t* standsFor) const {
    Pose p;
    if (!evaluate(localUs, delayS, extrapolateS, p)) return false;
    position = p.position;
    rotation = p.rotation;
    if (standsFor) *standsFor = p.standsFor;
    return true;
}

bool PoseInterpolator::follow(std::int64_t localUs, float delayS, float extrapolateS, glm::vec3& position,
                              glm::quat& rotation, std::int64_t* standsFor) {
    Pose p;
    if (!evaluate(localUs, delayS, extrapolateS, p)) return false;
    // The gap left by an earlier correction shrinks with the time gone since the last frame.
    const float dt = lastFollowUs ? static_cast<float>(localUs - lastFollowUs) * 1e-6f : 0.0f;
    lastFollowUs = localUs;
    if (dt > 0.0f) {
        // Closing a wide gap at the same rate as a narrow one would be a jump of its own: the closing
        // speed has a ceiling.
        const float gap = glm::length(correction);
        const float closed = std::min(gap * std::min(dt / settleS, 1.0f), closeSpeed * dt);
        correction = gap > closed ? correction * ((gap - closed) / gap) : glm::vec3(0.0f);
    }
    // Fresher news than the pose run on from: where the run would stand now, less where the news says.
    if (ahead && at(count - 1).senderUs != aheadFrom.senderUs)
        correction += runOn(aheadFrom, p.standsFor, extrapolateS) - p.position;
    ahead = p.ahead;
    if (ahead) aheadFrom = at(count - 1);
    if (glm::length(correction) > snapMetres) correction = glm::vec3(0.0f);
    position = p.position + correction;
    rotation = p.rotation;
    if (standsFor) *standsFor = p.standsFor;
    return true;
}

} // namespace engine::net
