// Sweeps of many simulated races: where the player ends up, and how the computer cars drive, per track.
#include <chrono>
#include <cstdio>

#include "tools/sim/race_sim.hpp"

namespace tools {

SweepReport runSweep(int seeds, SimPlayer player) {
    const auto wallStart = std::chrono::steady_clock::now();
    SweepReport out;
    out.player = player;
    out.tracks.resize(3);
    for (int track = 0; track < 3; ++track)
        for (int seed = 1; seed <= seeds; ++seed) {
            SimOptions o;
            o.track = track;
            o.seed = static_cast<std::uint64_t>(seed);
            o.player = player;
            // The computer cars' driving is measured without a player among them; with one, the race
            // stops as soon as the player's place is settled.
            o.telemetry = player == SimPlayer::None;
            o.untilPlayerPlaced = player != SimPlayer::None;
            const SimReport r = runRace(o);
            if (!r.ok) {
                out.error = r.error;
                return out;
            }
            ++out.races;
            if (player != SimPlayer::None) {
                if (r.playerPlace == static_cast<int>(r.results.size())) ++out.playerLast;
                if (r.playerPlace >= 1 && r.playerPlace <= 2) ++out.playerTopTwo;
            }
            TelemetrySummary& t = out.tracks[static_cast<std::size_t>(track)];
            const TelemetrySummary& add = r.telemetry;
            if (add.corners > 0) {
                t.gripShare =
                    (t.gripShare * t.corners + add.gripShare * add.corners) / (t.corners + add.corners);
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
    out.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    out.ok = true;
    return out;
}

std::string sweepJson(const SweepReport& r) {
    const char* who = r.player == SimPlayer::HandsOff    ? "hands-off"
                      : r.player == SimPlayer::Autopilot ? "autopilot"
                                                         : "none";
    std::string out = std::string("{\"player\":\"") + who + "\",\"races\":" + std::to_string(r.races);
    if (r.player != SimPlayer::None)
        out += ",\"player_last\":" + std::to_string(r.playerLast) +
               ",\"player_top_two\":" + std::to_string(r.playerTopTwo);
    else
        for (std::size_t i = 0; i < r.tracks.size(); ++i)
            out += ",\"track" + std::to_string(i) + "\":" + r.tracks[i].json();
    char wall[48];
    std::snprintf(wall, sizeof(wall), ",\"wall_seconds\":%.3f}", r.wallSeconds);
    return out + wall;
}

} // namespace tools
