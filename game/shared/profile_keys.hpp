// Every key of the profile store, spelled once; beside each, what its value means.
#pragma once

#include <array>
#include <string_view>

namespace game::keys {

// ---- Game mode and settings ----

// int: the game mode chosen in the menu (game_mode.hpp)
inline constexpr std::string_view Multiplayer = "Multiplayer";
// int: control scheme, 0 arrows, 1 automatic tilt, 2 manual tilt (control_scheme.hpp)
inline constexpr std::string_view Controls = "Controls";
// float: race overlay opacity, 0 or 1; absent until the player first toggles it
inline constexpr std::string_view hud = "hud";
// int: camera view, 1 first-person, -1 chase; absent until the player first switches it
inline constexpr std::string_view FP = "FP";
// string: the player's display name, name tag and online nickname
inline constexpr std::string_view playerName = "playerName";
// int: the chosen track, 0, 1 or 2
inline constexpr std::string_view DownTown = "DownTown";

// ---- Money and cars ----

// int: the coin balance; it may go below zero
inline constexpr std::string_view coins = "coins";
// int: showroom index of the chosen car; absent until the first choice
inline constexpr std::string_view playerCar = "playerCar";
// int each, one per showroom car in showroom order: 1 = owned (the first two count as owned at 0)
inline constexpr std::array<std::string_view, 19> cars = {
    "bucaneer", "rapidgt",   "zonda",    "peyote",    "pecador",    "stinger", "fasilade",
    "penumbra", "voltic",    "gauntlet", "cavalcade", "stingerxxl", "futo",    "comet",
    "vigero",   "massacrio", "phoenix",  "surano",    "comets"};

// ---- Race times (keys of our own) ----

// float each, one per quick-race track in track order: the player's best finish time in seconds from the
// start of the race; absent until the player first finishes there
inline constexpr std::array<std::string_view, 3> bestTime = {"bestTime0", "bestTime1", "bestTime2"};

// ---- Career progress ----

// int: the career level to play, 0-based
inline constexpr std::string_view OpenLevel = "OpenLevel";
// int each, level 1 first: 1 = that level has been passed; a pass is never cleared
inline constexpr std::array<std::string_view, 10> levelPassed = {
    "Level1Passed", "Level2Passed", "Level3Passed", "Level4Passed", "Level5Passed",
    "Level6Passed", "Level7Passed", "Level8Passed", "Level9Passed", "Level10Passed"};
// float each, level 1 first (a key of our own): the fastest pass within the time limit, in seconds of the
// level's clock; absent until the first such pass
inline constexpr std::array<std::string_view, 10> levelBestTime = {
    "Level1BestTime", "Level2BestTime", "Level3BestTime", "Level4BestTime", "Level5BestTime",
    "Level6BestTime", "Level7BestTime", "Level8BestTime", "Level9BestTime", "Level10BestTime"};

// ---- First run and prompts ----

// int: first-run bonus, 0 not given, 1 given, 2 first run finished
inline constexpr std::string_view isgiven = "isgiven";
// int: 1 once the first-run "next" step was taken
inline constexpr std::string_view NextClicked = "NextClicked";
// int: 1 once the first-run "continue" step was taken
inline constexpr std::string_view conti = "conti";
// int: the online-play gate, rewritten every frame: 1 not enough points, 2 enough
inline constexpr std::string_view notenough = "notenough";
// int: the player's points, which nothing writes
inline constexpr std::string_view rp = "rp";
// int: 1 once the player pressed the rate button
inline constexpr std::string_view OpenRated = "OpenRated";
// int: 1 once the player closed the feedback prompt
inline constexpr std::string_view ClosedFeedbackPanel = "ClosedFeedbackPanel";
// int (a key of our own): 1 once the player's first race or career level has ended, the one that shows
// no interstitial
inline constexpr std::string_view firstRaceOver = "firstRaceOver";

// ---- Online notices (they outlive a restart of the game) ----

// int: the others left, 1 after some car finished (notice hidden), 2 before (shown), 3 closed
inline constexpr std::string_view OpenNoPlayerLeft = "OpenNoPlayerLeft";
// int: 1 the last online race or lobby ended by a disconnection (notice shown), 0 closed
inline constexpr std::string_view Disconnected = "Disconnected";

// ---- Options panel (sound, window, bindings, interstitials): only the ads read one of them ----
inline constexpr std::string_view optionMusicVolume = "optionMusicVolume";     // float: 0 to 1; absent = 1
inline constexpr std::string_view optionEffectsVolume = "optionEffectsVolume"; // float: 0 to 1; absent = 1
inline constexpr std::string_view optionFullscreen = "optionFullscreen";       // int: 1 fullscreen, 0 window
inline constexpr std::string_view optionKeyBindings = "optionKeyBindings";     // string: keys per action
inline constexpr std::string_view optionPadBindings = "optionPadBindings";     // string: pad buttons per action
// int: 0 no interstitial videos after races and levels, absent or 1 shown (interstitial_option.hpp)
inline constexpr std::string_view optionInterstitials = "optionInterstitials";

} // namespace game::keys
