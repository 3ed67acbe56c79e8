// The showroom drawn offscreen by the game binary: the car on show fills the middle of the picture in its
// own paint.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include <glm/glm.hpp>

#include "game/scenes/car_catalog.hpp"

namespace fs = std::filesystem;

namespace {

struct ShowroomPicture : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kestrune-showroom-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // Beside the profile: no version check or network probe to the outside world from a test.
        std::ofstream(dir / "settings.json") << R"({"versionFile": "", "reachabilityProbe": "", "roomServer": ""})";
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    int kestrune(const std::string& args) {
        const std::string command = std::string("SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 \"") +
                                    KESTRUNE_BINARY_DIR + "/kestrune\" --profile \"" + (dir / "profile.db").string() +
                                    "\" " + args + " > \"" + (dir / "out.txt").string() + "\" 2>&1";
        return std::system(command.c_str());
    }
    // The mean colour (0 to 1) of the picture's middle, where the car on show stands.
    bool middleColour(int car, glm::vec3& mean) {
        const std::string set = "profile set ";
        if (kestrune(set + "conti int 1") != 0 || kestrune(set + "playerCar int " + std::to_string(car)) != 0)
            return false;
        const fs::path shot = dir / ("car" + std::to_string(car) + ".png");
        if (kestrune("--scene 2 --frames 20 --screenshot \"" + shot.string() + "\"") != 0) return false;
        int w = 0, h = 0, channels = 0;
        unsigned char* data = stbi_load(shot.c_str(), &w, &h, &channels, 3);
        if (!data) return false;
        glm::dvec3 sum(0.0);
        int n = 0;
        for (int y = h * 55 / 100; y < h * 70 / 100; ++y)
            for (int x = w * 42 / 100; x < w * 58 / 100; ++x) {
                const unsigned char* c = data + (static_cast<std::size_t>(y) * w + x) * 3;
                sum += glm::dvec3(c[0], c[1], c[2]) / 255.0;
                ++n;
            }
        stbi_image_free(data);
        mean = glm::vec3(sum / static_cast<double>(n));
        return true;
    }
};

} // namespace

TEST_F(ShowroomPicture, TheCarOnShowFillsTheMiddleInItsOwnPaint) {
    const game::CarCatalog catalog = game::loadCarCatalog(game::defaultCarCatalogPath());
    ASSERT_TRUE(catalog.ok) << catalog.error;
    const int yellow = 2, navy = 14; // the zonda and the vigero
    glm::vec3 first, second;
    if (!middleColour(yellow, first)) {
        std::ifstream log(dir / "out.txt");
        GTEST_SKIP() << "cannot draw offscreen here: " << std::string(std::istreambuf_iterator<char>(log), {});
    }
    ASSERT_TRUE(middleColour(navy, second));
    // Lit, shaded and mixed with tyres and glass, the middle is not the catalog's paint to the letter; its
    // hue (the colour without its brightness) is nearer its own car's than the other's.
    auto hue = [](glm::vec3 c) { return c / (c.r + c.g + c.b); };
    const glm::vec3 paintA = hue(catalog.cars[yellow].colour), paintB = hue(catalog.cars[navy].colour);
    EXPECT_LT(glm::distance(hue(first), paintA), glm::distance(hue(first), paintB))
        << first.r << " " << first.g << " " << first.b;
    EXPECT_LT(glm::distance(hue(second), paintB), glm::distance(hue(second), paintA))
        << second.r << " " << second.g << " " << second.b;
    EXPECT_GT(glm::distance(hue(first), hue(second)), 0.2f) << "two cars, two looks";
}
