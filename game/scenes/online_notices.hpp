// The online notices a screen holds: every other player left the race, the connection was lost. Each is an
// overlay with its close button; CheckConnectionStatus shows them from the profile's flags.
#pragma once

namespace engine {
class Button;
class Scene;
} // namespace engine

namespace game {

class CheckConnectionStatus;

struct OnlineNotices {
    CheckConnectionStatus* status = nullptr;
    engine::Button* closePlayersLeft = nullptr;
    engine::Button* closeConnectionProblem = nullptr; // null when the screen has no such notice
};

// `connectionProblem`: also the lost-connection notice (a race scene leaves it to the home menu it returns to).
OnlineNotices addOnlineNotices(engine::Scene& scene, bool connectionProblem, int sortOrder = 30);

} // namespace game
