// Sweeps of many simulated races: where the player ends up, and how the computer cars drive, per track.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "tools/sim/race_sim.hpp"

namespace tools {

namespace {

// Races each chosen track once per seed, folds the race reports into figures per track and
// overall, and turns them into one JSON object. runSweep calls runRace for each seed; with a
// player on the grid it counts places, without one it counts unfinished cars and merges their
// telemetry through addTelemetry. The first failed race ends the sweep. sweepJson chooses its keys
// by the same player test, so the figures that were not gathered are left out.
void addTelemetry(TelemetrySummary& t, const TelemetrySummary& add) {
    if (add.corners > 0) {
        // Each mean is weighted by its count, so the count may grow only after the mean is
        // updated: 0.9 over 10 corners joined with 0.6 over 5 gives (9 + 3) / 15 = 0.8. The check
        // above keeps 0 / 0 out.
        t.gripShare = (t.gripShare * t.corners + add.gripShare * add.corners) / (t.corners + add.corners);
        t.gripLowest = std::min(t.gripLowest, add.gripLowest);
        t.corners += add.corners;
        t.cornersAt80 += add.cornersAt80;
    }
    if (add.longStraights > 0) {
        t.topShare = (t.topShare * t.longStraights + add.topShare * add.longStraights) /
                     (t.longStraights + add.longStraights);
        t.longStraights += add.longStraights;
        t.reachedTop += add.reachedTop;
    }
}

} // namespace

SweepReport runSweep(const SweepOptions& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    SweepReport out;
    out.options = options;
    const SimPlayer player = options.race.player;
    for (int track = 0; track < 3; ++track) {
        if (options.oneTrack && track != options.race.track) continue;
        // The reference is good only until the next emplace_back, so it must not outlive this pass
        // of the loop.
        SweepTrack& t = out.tracks.emplace_back();
        t.track = track;
        for (int i = 0; i < options.seeds; ++i) {
            SimOptions o = options.race;
            o.track = track;
            // Each track gets the same run of seeds: three seeds from 5 on are 5, 6 and 7.
            o.seed = options.race.seed + static_cast<std::uint64_t>(i);
            // The computer cars' driving is measured without a player among them; with one, the race
            // stops as soon as the player's place is settled.
            o.telemetry = player == SimPlayer::None;
            o.untilPlayerPlaced = player != SimPlayer::None;
            const SimReport r = runRace(o);
            if (!r.ok) {
                // ok stays false here, and the overall totals lack the races already run on this
                // track.
                out.error = r.error;
                return out;
            }
            ++t.races;
            if (player != SimPlayer::None) {
                // Cars that did not finish are listed too, so the list's size is the last place.
                // With two cars on the grid, second place counts both as last and as top two.
                if (r.playerPlace == static_cast<int>(r.results.size())) ++t.playerLast;
                if (r.playerPlace >= 1 && r.playerPlace <= 2) ++t.playerTopTwo;
            }
            if (player == SimPlayer::None)
                for (const SimFinisher& f : r.results) t.computerUnfinished += f.finished ? 0 : 1;
            addTelemetry(t.telemetry, r.telemetry);
        }
        out.races += t.races;
        out.playerLast += t.playerLast;
        out.playerTopTwo += t.playerTopTwo;
    }
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out.ok = true;
    return out;
}

std::string sweepJson(const SweepReport& r) {
    const SimPlayer player = r.options.race.player;
    const char* who = player == SimPlayer::HandsOff    ? "hands-off"
                      : player == SimPlayer::Autopilot ? "autopilot"
                                                       : "none";
    std::string out = std::string("{\"player\":\"") + who + "\",\"first_seed\":" +
                      std::to_string(r.options.race.seed) + ",\"races\":" + std::to_string(r.races);
    if (player != SimPlayer::None)
        out += ",\"player_last\":" + std::to_string(r.playerLast) +
               ",\"player_top_two\":" + std::to_string(r.playerTopTwo);
    for (const SweepTrack& t : r.tracks) {
        out += ",\"track" + std::to_string(t.track) + "\":{\"races\":" + std::to_string(t.races);
        if (player != SimPlayer::None)
            out += ",\"player_last\":" + std::to_string(t.playerLast) +
                   ",\"player_top_two\":" + std::to_string(t.playerTopTwo);
        if (player == SimPlayer::None)
            out += ",\"computer_unfinished\":" + std::to_string(t.computerUnfinished) +
                   ",\"telemetry\":" + t.telemetry.json();
        out += '}';
    }
    char wall[48];
    // The closing brace of the whole object comes with this last piece.
    std::snprintf(wall, sizeof(wall), ",\"wall_seconds\":%.3f}", r.wallSeconds);
    return out + wall;
}

} // namespace tools
