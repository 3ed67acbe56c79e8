// CheckConnectionStatus: turns the persisted online flags into notices: every other player left the race,
// or the connection was lost. The flags outlive scenes and restarts, so a notice waits until closed.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"

namespace game {

class CheckConnectionStatus : public engine::Component {
public:
    engine::Object* AllPlayerLeftPanel = nullptr; // all other players left
    engine::Object* ConnectionProblem = nullptr;  // the connection was lost
    std::int32_t a = 5000;                        // no behaviour

    void update() override;
    void CloseAllPlayerLeftPanel();
    void CloseConnectionProblem();

private:
    std::int32_t loggedLeft = -1; // the value last written to the log: the line repeats only on a change
};

} // namespace game
