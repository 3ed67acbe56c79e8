// numberCheckPoints: names a track's checkpoint triggers "0", "1", ... in hierarchy order at scene start.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class numberCheckPoints : public engine::Component {
public:
    // In start rather than awake, so that a builder can add the triggers after this component.
    void start() override;
};

} // namespace game
