// SocialScript: the maker's web pages, and the one-time prompt asking the player to rate the game.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace game {

class SocialScript : public engine::Component {
public:
    engine::Object* feedbackPanel = nullptr; // the rating prompt

    void update() override; // hides the prompt for good once rated or closed

    void OpenFaceBook();
    void OpenDeveloperPage();
    void OpenYoutube();
    void RateUs();
    void CloseFeedbackPanel();

private:
    void open(std::string_view settingKey);
};

} // namespace game
