// Toast: a short notice ("Copied to the clipboard") that shows for a few seconds, then fades by itself.
#pragma once

#include <string_view>

#include "engine/core/component.hpp"

namespace engine {

class CanvasGroup;
class Object;
class Text;

// Sits on an always-active object; its bubble (a child, set by makeToast) is shown while a notice is up.
// Times are unscaled, so a notice also goes away while the game is paused.
class Toast : public Component {
public:
    float showSeconds = 2.5f; // seconds a notice stays fully visible
    float fadeSeconds = 0.4f; // seconds it takes to fade out afterwards
    Object* bubble = nullptr; // shown while up
    Text* message = nullptr;  // the notice's text
    CanvasGroup* fade = nullptr;

    // Shows the notice, replacing one already up and starting its time afresh.
    void show(std::string_view text);
    void hide();
    bool isShowing() const { return up; }

    void update() override;

private:
    double shownAt = 0.0;
    bool up = false;
};

} // namespace engine
