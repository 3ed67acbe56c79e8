// Button: a selectable that calls its click listeners when pressed and released over it.
#pragma once

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Text;

class Button : public Selectable {
public:
    UiEvent<> onClick;

    // The label: the first Text among its children (hidden ones included).
    Text* label() const;

    // Clicks it as a pointer would, if it is interactable and active.
    void press();
    void submit() override { press(); }

protected:
    void clicked(const UiPointerEvent&) override { press(); }
};

} // namespace engine
