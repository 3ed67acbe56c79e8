// Every showroom car looks and sounds its own, the dear ones sportier; the race builds them alike; the car
// on show is the one heard.
#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "game/scenes/car_look.hpp"
#include "game/scenes/car_template.hpp"
#include "game/scenes/showroom_sound.hpp"
#include "game/vehicle/Drive.hpp"
#include "garage_fixture.hpp"

using namespace garagetest;

namespace {

// The catalog's cars are compared pair by pair, first for colour and shape, then for engine voice.
// The last test opens the garage and listens to which voice plays while the car on show changes. A
// car's index in this list is also its index among the showroom's voices.
struct Looks : GarageFixture {
    std::vector<game::CarModel> cars = game::loadCarCatalog(game::defaultCarCatalogPath()).cars;
};

} // namespace

TEST_F(Looks, NoTwoCarsShareAColourAndTheDearerCarIsNeverTheLessSporty) {
    ASSERT_EQ(cars.size(), 19u);
    // Starting b after a visits each pair once: 19 cars make 171 pairs.
    for (std::size_t a = 0; a < cars.size(); ++a)
        for (std::size_t b = a + 1; b < cars.size(); ++b) {
            EXPECT_GE(glm::distance(cars[a].colour, cars[b].colour), 0.25f)
                << cars[a].key << " and " << cars[b].key << " look alike";
            // With equal prices both conditions are false, so cheap is b and dear is a, still two
            // different cars.
            const game::CarModel& cheap = cars[a].price < cars[b].price ? cars[a] : cars[b];
            const game::CarModel& dear = cars[a].price < cars[b].price ? cars[b] : cars[a];
            const game::CarLook c = game::carLook(cheap), d = game::carLook(dear);
            EXPECT_LE(c.sportiness, d.sportiness) << cheap.key << " against " << dear.key;
            EXPECT_GE(d.noseLength, c.noseLength);
            EXPECT_LE(d.cabinLength, c.cabinLength);
        }
    auto byPrice = cars;
    std::sort(byPrice.begin(), byPrice.end(), [](auto& x, auto& y) { return x.price < y.price; });
    EXPECT_FALSE(game::carLook(byPrice.front()).wing) << "the cheapest car is a plain box";
    EXPECT_TRUE(game::carLook(byPrice.back()).wing) << "the dearest wears a wing";
    EXPECT_TRUE(game::carLook(byPrice.back()).stripe);
}

TEST_F(Looks, EachEngineHasItsOwnPitchFromItsTorqueAndTopSpeed) {
    for (std::size_t a = 0; a < cars.size(); ++a)
        for (std::size_t b = a + 1; b < cars.size(); ++b) {
            const game::EngineVoice x = game::engineVoice(cars[a]), y = game::engineVoice(cars[b]);
            // Two cars may share one of the pitches; they sound alike only when both match.
            EXPECT_FALSE(x.lowPitch == y.lowPitch && x.highPitch == y.highPitch)
                << cars[a].key << " and " << cars[b].key << " sound alike";
            // A higher top speed may not lower the high pitch, and more torque may not raise the
            // low one. Equal values set no order, so those pairs are passed over.
            if (cars[a].maxSpeed < cars[b].maxSpeed) {
                EXPECT_LE(x.highPitch, y.highPitch);
            }
            if (cars[a].torque < cars[b].torque) {
                EXPECT_GE(x.lowPitch, y.lowPitch);
            }
        }
    // The race's template is the showroom's: the same builder gives the same voice.
    rt.loadSceneImmediately(game::sceneIndex(SceneId::SinglePlayerTrack));
    // The builder adds its parts to a scene, so one has to be loaded first.
    const game::CarParts race = game::buildCarTemplate(*rt.activeScene(), cars[18]);
    EXPECT_EQ(race.drive->lowPitch, game::engineVoice(cars[18]).lowPitch);
    EXPECT_EQ(race.drive->highPitch, game::engineVoice(cars[18]).highPitch);
}

TEST_F(Looks, TheCarOnShowRevsOnceThenIdlesAndTheOthersAreQuiet) {
    returningPlayer(0);
    open(SceneId::Garage);
    auto& sound = *rt.activeScene()->findObjectOfType<game::ShowroomEngine>();
    ASSERT_EQ(sound.voices.size(), 19u);
    // Returns the indices of all voices now playing. Comparing the whole list proves both that the
    // shown car is heard and that no other is.
    auto playing = [&] {
        std::vector<int> on;
        for (std::size_t i = 0; i < sound.voices.size(); ++i)
            if (sound.voices[i].source->isPlaying()) on.push_back(static_cast<int>(i));
        return on;
    };
    frames(2);
    EXPECT_EQ(playing(), std::vector<int>{0});
    // Kept as the reference for the end of the blip and, later, for telling car 2's idle from car
    // 0's.
    const float idle = game::ShowroomEngine::pitchAt(sound.voices[0], game::ShowroomEngine::idleRpm);
    frames(40); // well into the blip
    EXPECT_GT(sound.voices[0].source->pitch(), idle);
    frames(60);
    EXPECT_FLOAT_EQ(sound.voices[0].source->pitch(), idle) << "idling after the blip";

    // No frame runs between the two steps, so car 1 is passed over and only voice 2 may play.
    showroom().ChangeCarFor();
    showroom().ChangeCarFor();
    frames(2);
    EXPECT_EQ(playing(), std::vector<int>{2});
    // Long enough for the new car's blip to end, so idle is compared with idle.
    frames(100);
    EXPECT_NE(sound.voices[2].source->pitch(), idle) << "another car, another idle";
}
