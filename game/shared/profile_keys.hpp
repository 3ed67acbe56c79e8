// Every key of the profile store, spelled once: the values, writers and readers of each stand beside it.
#pragma once

#include <array>
#include <string_view>

namespace game::keys {

// ---- Game mode and settings ----
inline constexpr std::string_view Multiplayer = "Multiplayer"; // int: the game mode (see game_mode.hpp)
inline constexpr std::string_view Controls = "Controls";       // int: 0 arrows, 1 automatic tilt, 2 manual tilt
inline constexpr std::string_view hud = "hud";                 // float: race overlay opacity, 0 or 1; absent until toggled
inline constexpr std::string_view FP = "FP";                   // int: camera view, 1 first-person, -1 chase; absent until switched
inline constexpr std::string_view playerName = "playerName";   // string: the player's display name
inline constexpr std::string_view DownTown = "DownTown";       // int: the chosen track, 0, 1 or 2

// ---- Money and cars ----
inline constexpr std::string_view coins = "coins";         // int: the coin balance, may go below zero
inline constexpr std::string_view playerCar = "playerCar"; // int: showroom index of the chosen car; absent until chosen

// One ownership key per showroom car, in showroom order (1 = owned; the first two count as owned at 0).
inline constexpr std::array<std::string_view, 19> cars = {
    "bucaneer", "rapidgt",   "zonda",      "peyote", "pecador", "stinger",  "fasilade",
    "penumbra", "voltic",    "gauntlet",   "cavalcade", "stingerxxl", "futo", "comet",
    "vigero",   "massacrio", "phoenix",    "surano", "comets"};

// ---- Career progress ----
inline constexpr std::string_view OpenLevel = "OpenLevel"; // int: the career level to play, 0-based

// One pass key per career level, level 1 first (1 = passed; a pass is never cleared).
inline constexpr std::array<std::string_view, 10> levelPassed = {
    "Level1Passed", "Level2Passed", "Level3Passed", "Level4Passed", "Level5Passed",
    "Level6Passed", "Level7Passed", "Level8Passed", "Level9Passed", "Level10Passed"};

// ---- First run and prompts ----
inline constexpr std::string_view isgiven = "isgiven";         // int: first-run bonus, 0 not given, 1 given, 2 finished
inline constexpr std::string_view NextClicked = "NextClicked"; // int: 1 once the first-run "next" step was taken
inline constexpr std::string_view conti = "conti";             // int: 1 once the first-run "continue" step was taken
inline constexpr std::string_view notenough = "notenough";     // int: online-play gate, 1 not enough points, 2 enough
inline constexpr std::string_view rp = "rp";                   // int: the player's points; nothing writes it
inline constexpr std::string_view OpenRated = "OpenRated";     // int: 1 once the rate button was pressed
inline constexpr std::string_view ClosedFeedbackPanel = "ClosedFeedbackPanel"; // int: 1 once the prompt was closed

// ---- Online notices ----
inline constexpr std::string_view OpenNoPlayerLeft = "OpenNoPlayerLeft"; // int: 1 hidden, 2 shown, 3 closed
inline constexpr std::string_view Disconnected = "Disconnected";         // int: 1 notice shown, 0 closed

} // namespace game::keys
