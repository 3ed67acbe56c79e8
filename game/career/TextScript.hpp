// TextScript: the finish images: a car passing shows both.
#pragma once

#include "engine/core/component.hpp"

namespace game {

class TextScript : public engine::Component {
public:
    engine::Object* FinishImage = nullptr;
    engine::Object* FinishImage2 = nullptr;

    void onTriggerEnter(const engine::Contact& contact) override;
};

} // namespace game
