// displayLeaderboard: the race screen's four results rows, and the leaderboard reset when a race starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"

namespace engine {
class Text;
}

namespace game {

class displayLeaderboard : public engine::Component {
public:
    engine::Text* First = nullptr;
    engine::Text* Second = nullptr;
    engine::Text* Third = nullptr;
    engine::Text* Fourth = nullptr;
    std::int32_t player = 0;
    engine::Object* gameOverPanel = nullptr;

    // Must start before any name tag, so that its reset comes before their registrations.
    void start() override;
    void update() override;
    // The rows from the table as it stands now.
    void refresh();

private:
    std::vector<std::string> places; // reused every frame
};

} // namespace game
