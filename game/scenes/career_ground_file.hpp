// The career ground's file: its two track layouts, its two start points and the ten levels' routes,
// read and checked field by field.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "game/career/career_levels.hpp"
#include "game/scenes/track_builder.hpp"

namespace game {

struct CareerStartPoint {
    glm::vec3 position{0.0f}; // where the car's root is put, metres
    float heading = 0.0f;     // degrees about the vertical, 0 facing +z
};

// One level's route along its track, from its start point in the direction the start point faces. All
// distances are metres along the road's centre line from the start point.
struct CareerLevelRoute {
    float time = 20.0f;             // the time limit, seconds
    std::vector<float> checkpoints; // ascending; the first is named "00" and is the respawn point
    float finish = 400.0f;          // the finish volume and the goal marker
    float markerSpacing = 40.0f;    // route arrows along the road
    std::string title;              // the level's name on its card and banner
};

struct CareerGroundFile {
    bool ok = false;
    std::string error; // names the file, the entry and the field
    std::string name;  // the file read
    std::array<TrackLayout, 2> tracks;
    std::array<std::string, 2> scenery; // the look beside each track ("town", "hills", "fast")
    std::array<CareerStartPoint, 2> startPoints;
    std::array<CareerLevelRoute, career::levelCount> levels;
    float checkpointLift = 1.0f;   // metres from the road up to a checkpoint's origin (the respawn pose)
    float waypointSpacing = 6.0f;  // metres between the computer driver's waypoints along a route
    float groundY = -0.3f;         // top of the safety-net ground under both tracks
    float computerLookAhead = 15.0f; // metres the computer driver's tracker may run ahead of the car here
};

// Reads the file and the track files it names (beside it); on any problem returns !ok with the reason.
CareerGroundFile loadCareerGroundFile(const std::string& path);
// The same from text already read; track files are looked up beside `fileName`.
CareerGroundFile parseCareerGroundFile(std::string_view text, const std::string& fileName);

// content/career/career_ground.json of this build.
std::string defaultCareerGroundPath();

} // namespace game
