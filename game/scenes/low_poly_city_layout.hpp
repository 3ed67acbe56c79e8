// The free-drive town's street layout (content/low_poly_city.json): what the scene builder needs from it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace game {

struct CityBox {
    glm::vec3 position{0.0f}; // centre
    float yaw = 0.0f;         // degrees about +Y; 0 faces +Z
    glm::vec3 size{1.0f};
};

struct CityStreet {
    std::string name;
    float width = 10.0f;
    bool closed = false;
    std::vector<glm::vec3> points;
};

struct CityRamp {
    glm::vec3 position{0.0f}; // middle of its base
    float yaw = 0.0f;         // the way up
    float width = 8.0f;
    float length = 10.0f;
    float height = 1.5f;
};

struct CityLayout {
    bool ok = false;
    std::string error; // names the file and the field
    glm::vec2 groundSize{400.0f};
    float groundY = 0.0f;
    std::vector<CityStreet> streets;
    CityRamp ramp;
    CityBox brakeZone;
    std::vector<CityBox> checkpoints; // in driving order: index = number
    glm::vec3 spawnPosition{0.0f};
    float spawnYaw = 0.0f;
};

CityLayout loadCityLayout(const std::string& path);
CityLayout parseCityLayout(std::string_view text, const std::string& file);
std::string defaultCityLayoutPath();

} // namespace game
