// Button: click dispatch and the label lookup.
#include "engine/ui/button.hpp"

#include "engine/ui/text.hpp"

namespace engine {

Text* Button::label() const {
    for (Object* c : object().children())
        if (Text* t = c->getComponentInChildren<Text>(true)) return t;
    return getComponent<Text>();
}

void Button::press() {
    if (!isInteractable() || !isActiveAndEnabled()) return;
    onClick.invoke();
}

} // namespace engine
