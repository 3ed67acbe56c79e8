// The display names of computer cars: a car draws one in a quick race, the online start hands them out.
#pragma once

#include <array>

namespace game {

// One of them twice, so two cars may share a name.
inline constexpr std::array<const char*, 26> kAiDisplayNames = {
    "Ravi", "Asha",  "Kabir", "Meera", "Arjun", "Zoya", "Dev",  "Isha", "Rohan",
    "Tara", "Vik",   "Nina",  "Sam",   "Leo",   "Maya", "Jay",  "Rio",  "Kiki",
    "Ace",  "Blaze", "Dash",  "Nova",  "Max",   "Zed",  "Ozzy", "Max"};

} // namespace game
