// The player's display name under "playerName": how it reads where it is shown, and what the name field
// may store.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Profile;
}

namespace game {

// What a player who never chose a name is called, on the name tag, the results rows and the menu.
inline constexpr std::string_view defaultPlayerName = "Player";
// Visible characters (code points) a name may hold.
inline constexpr std::size_t playerNameMaxLength = 16;

// The stored name, or "Player" when none is stored or the stored one is blank, so that the player's own
// car and results row always carry a name the finish can recognise.
std::string displayName(const engine::Profile* profile);

// The name a field's text stands for: control characters dropped, blanks around it trimmed, cut to 16
// characters; nullopt when nothing visible is left, so an empty or blank entry keeps the old name.
std::optional<std::string> cleanPlayerName(std::string_view text);

// Stores the cleaned name under "playerName"; false (and nothing written) for an empty or blank text.
bool storePlayerName(engine::Profile& profile, std::string_view text);

} // namespace game
