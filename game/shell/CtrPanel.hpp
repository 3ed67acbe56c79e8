// CtrPanel: a paged help panel with a title and previous and next arrows.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

namespace game {

class CtrPanel : public engine::Component {
public:
    std::int32_t page = 0;                    // the page on show
    std::vector<engine::Object*> panels;      // the pages, collected on creation
    engine::Text* textTitle = nullptr;        // the first title text on this object or below
    engine::Object* panelTransform = nullptr; // its direct children are the pages, in order
    bool isReady = false;
    engine::Object* arrowBack = nullptr;
    engine::Object* arrowNext = nullptr;

    // Creation runs at the first frame, once the scene has set the fields. With no pages it hides both
    // arrows and leaves the title alone: there is no page to name.
    void start() override;
    void update() override; // Left and Right turn the pages, as do the D-pad's

    void Click_Prev();
    void Click_Next();

private:
    void showArrowsAndTitle();
    void showPage(bool on);
    std::int32_t lastIndex() const { return static_cast<std::int32_t>(panels.size()) - 1; }
};

} // namespace game
