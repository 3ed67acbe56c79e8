// The first run's card in the showroom: the greeting and name field, the bonus, the way on; getBonus runs
// it.
#pragma once

namespace engine {
class Object;
}

namespace game {

class getBonus;

// Builds the card ("CashAddedPanel") on the showroom's layer, with getBonus on it and its texts, field and
// buttons in getBonus's fields; the showroom's own objects (arrows, buy, select, figures) are the caller's
// to set. The name field stores "playerName" as the home menu's does, but starts empty for a new player.
getBonus& addFirstRunCard(engine::Object& canvas);

} // namespace game
