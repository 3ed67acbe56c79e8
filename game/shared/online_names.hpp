// The online race's names, spelled once: its remote calls, the fixed view ids of the scene objects they
// reach, and the rooms the lobby makes.
#pragma once

#include <cstdint>
#include <string_view>

namespace game::rpc {

// Master only: the master's stored track, to every client until the race starts.
inline constexpr std::string_view SelectTrack = "SelectTrack";
// Master only: the countdown starts on every client.
inline constexpr std::string_view StartGame = "StartGame";
// On a car: its player finished among the first places; acted on by the car's owner.
inline constexpr std::string_view CheckPlayerReward = "CheckPlayerReward";
// On a car: marks the car's player as finished for everyone.
inline constexpr std::string_view CheckFinishStatus = "CheckFinishStatus";
// From a player leaving a finished race: marks that player as out of it.
inline constexpr std::string_view checkStatusForFinish = "checkStatusForFinish";
// On a car, from its owner: the lap, the checkpoint and the race time at which the car passed it, so
// that every client ranks every car by the same figures.
inline constexpr std::string_view CheckPointPassed = "CheckPointPassed";
// From every client while racing: how far its own race clock has run, so that the others know when no
// earlier finish of its cars can still be on its way.
inline constexpr std::string_view RaceClock = "RaceClock";

} // namespace game::rpc

namespace game::views {

// Scene views (fixed ids, the same on every client) of the online race scene.
inline constexpr std::uint32_t raceMonitor = 1;
inline constexpr std::uint32_t allScreenLoaders = 2;

} // namespace game::views

namespace game::rooms {

// Players of a room the create button makes.
inline constexpr int createdRoomSize = 4;
// A room id is the decimal text of a number drawn from this range (the upper end excluded).
inline constexpr int firstRoomId = 111111;
inline constexpr int roomIdLimit = 999999;
// Coins that creating or joining a room costs.
inline constexpr int roomFee = 1000;

} // namespace game::rooms

namespace game::notices {

// Values of "OpenNoPlayerLeft": the player was left alone in the room...
inline constexpr int leftAfterAFinish = 1;  // ... after some car had finished: the notice stays hidden
inline constexpr int leftBeforeAFinish = 2; // ... before any car finished: the notice shows
inline constexpr int leftNoticeClosed = 3;  // the player closed the notice
// Values of "Disconnected".
inline constexpr int disconnectedShown = 1; // the last online play ended by a lost connection
inline constexpr int disconnectedClosed = 0;

} // namespace game::notices
