// What the house-ad cards promote: a car of the showroom, the career, and play with friends.
#pragma once

#include <vector>

#include "engine/ads/house_ad_settings.hpp"

namespace game::ads {

std::vector<engine::HousePromo> housePromos();

} // namespace game::ads
