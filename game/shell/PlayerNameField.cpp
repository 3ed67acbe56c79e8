// PlayerNameField: the display name in, the cleaned entry out.
#include "game/shell/PlayerNameField.hpp"

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/input_field.hpp"
#include "game/shared/player_name.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

// Links the input field on the same object with the stored player name. start() fills the field
// and listens for the end of an edit; endEdit() then offers the text to storePlayerName() and
// writes shown() back.
void PlayerNameField::start() {
    auto* field = getComponent<engine::InputField>();
    if (!field) return;
    field->characterLimit = static_cast<int>(playerNameMaxLength);
    field->setText(shown());
    field->onEndEdit.addListener([this, field](const std::string&) { endEdit(*field); });
}

void PlayerNameField::endEdit(engine::InputField& field) {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (!profile) return;
    if (storePlayerName(*profile, field.text())) log().info("player name: " + displayName(profile));
    // Done whether or not the name was stored, so a refused entry does not stay in the field.
    field.setText(shown());
}

std::string PlayerNameField::shown() const {
    const engine::Profile* profile = runtime().service<engine::Profile>();
    // A stored name that cleanPlayerName() turns down counts as none.
    if (blankWhenUnnamed && !(profile && profile->hasKey(keys::playerName) &&
                              cleanPlayerName(profile->getStringRef(keys::playerName))))
        return {};
    return displayName(profile);
}

} // namespace game
