// DistancePercentage: holds a text for the share of the route driven; it has no behaviour of its own.
#pragma once

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

namespace game {

class DistancePercentage : public engine::Component {
public:
    engine::Text* PercentageText = nullptr;
};

} // namespace game
