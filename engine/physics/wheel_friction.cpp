// The tyre's slip curve: a linear rise to the extremum, an eased fall to the asymptote, flat beyond.
#include <algorithm>
#include <cmath>

#include "engine/physics/wheel_collider.hpp"

namespace engine {

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::abs(slip);
    const float peak = std::max(extremumSlip, 1e-4f);
    float value;
    if (s <= peak) {
        value = extremumValue * s / peak;
    } else if (s < asymptoteSlip && asymptoteSlip > peak) {
        float t = (s - peak) / (asymptoteSlip - peak);
        t = t * t * (3.0f - 2.0f * t);
        value = extremumValue + (asymptoteValue - extremumValue) * t;
    } else {
        value = asymptoteValue;
    }
    return value * stiffness;
}

} // namespace engine
