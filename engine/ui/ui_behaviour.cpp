// UiBehaviour: letting go of the UI system's references.
#include "engine/ui/ui_behaviour.hpp"

#include "engine/core/runtime.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

void UiBehaviour::detachFromUi() {
    if (auto* ui = runtime().service<UiSystem>()) ui->forget(*this);
}

} // namespace engine
