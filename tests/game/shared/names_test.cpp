// The shared names: every scene id's index and name, the game mode as the profile holds it, the key lists.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "game/shared/control_scheme.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"

using game::GameMode;
using game::SceneId;

// Pins the numbers and strings that scenes, game modes, control schemes and car and level keys are
// stored or looked up under, so that a reordered enum or a renamed key shows up here. The mode and
// scheme tests go both ways: they store through the typed function and read the raw integer, then
// write a raw integer and read the typed value. A missing profile and an empty one are both
// expected to give the default.
TEST(SceneIds, EachSceneHasItsFixedIndexAndName) {
    struct Row {
        SceneId id;
        int index;
        const char* name;
    };
    const Row rows[] = {
        {SceneId::Splash1, 0, "Splash1"},
        {SceneId::Splash2, 1, "Splash2"},
        {SceneId::Garage, 2, "Garage"},
        {SceneId::HomeMenu, 3, "HomeMenu"},
        {SceneId::SinglePlayerTrack, 4, "SinglePlayerTrack"},
        {SceneId::TrackSelCustom, 5, "TrackSelCustom"},
        {SceneId::SinglePlayerCar, 6, "SinglePlayerCar"},
        {SceneId::PlayWithFriends, 7, "PlayWithFriends"},
        {SceneId::MultiplayerGame, 8, "MultiplayerGame"},
        {SceneId::SingleGame, 9, "SingleGame"},
        {SceneId::CheckPointTrack, 10, "CheckPointTrack"},
        {SceneId::LowPolyCity, 11, "LowPolyCity"},
        {SceneId::CheckPointMode, 12, "CheckPointMode"},
    };
    // The row count is checked against the list size first, so a scene added without a row here
    // fails the test.
    ASSERT_EQ(std::size(rows), game::sceneListSize);
    for (const Row& r : rows) {
        EXPECT_EQ(game::sceneIndex(r.id), r.index) << r.name;
        EXPECT_EQ(game::sceneName(r.id), r.name);
    }
    // 13 is the first value past the last scene, and it gives an empty name.
    EXPECT_EQ(game::sceneName(static_cast<SceneId>(13)), "");
}

TEST(SceneIds, LoadAndLoadedTestGoByTheId) {
    engine::Runtime rt;
    // The list holds HomeMenu alone, with a builder that adds nothing, so any other id has no
    // entry to load.
    rt.sceneList().add(game::sceneIndex(SceneId::HomeMenu), "HomeMenu", [](engine::Scene&) {});
    EXPECT_FALSE(game::loadScene(rt, SceneId::SingleGame)); // not in this list
    EXPECT_TRUE(game::loadScene(rt, SceneId::HomeMenu));
    // A frame runs between the request and the question, so that the load has taken effect by
    // then.
    rt.frame(0.02f);
    EXPECT_TRUE(game::isSceneLoaded(rt, SceneId::HomeMenu));
    EXPECT_FALSE(game::isSceneLoaded(rt, SceneId::SingleGame));
    rt.unloadScenes();
}

TEST(GameModes, ReadFromTheProfileAsStored) {
    // The cast makes the null a Profile pointer, as gameMode() can also be called with a Runtime.
    EXPECT_EQ(game::gameMode(static_cast<const engine::Profile*>(nullptr)), GameMode::OnlinePrivate);
    auto profile = engine::Profile::inMemory();
    EXPECT_EQ(game::gameMode(profile.get()), GameMode::OnlinePrivate); // a fresh install
    game::storeGameMode(*profile, GameMode::Career);
    EXPECT_EQ(profile->getInt("Multiplayer"), 12);
    profile->setInt("Multiplayer", 11);
    EXPECT_EQ(game::gameMode(profile.get()), GameMode::QuickRace);
    // A number no menu writes is no known mode: none of the mode tests take it for one.
    profile->setInt("Multiplayer", 5);
    const GameMode odd = game::gameMode(profile.get());
    EXPECT_FALSE(game::isRaceMode(odd));
    EXPECT_NE(odd, GameMode::Career);

    engine::Runtime rt;
    // A runtime that was given no profile answers like a null one.
    EXPECT_EQ(game::gameMode(rt), GameMode::OnlinePrivate);
    rt.provide<engine::Profile>(profile.get());
    // The value is set after the profile was provided, which shows that the mode is read from the
    // profile at the time of the call.
    profile->setInt("Multiplayer", 1);
    EXPECT_EQ(game::gameMode(rt), GameMode::OnlineRandom);
}

TEST(GameModes, OnlineAndRaceModes) {
    EXPECT_TRUE(game::isOnline(GameMode::OnlinePrivate));
    EXPECT_TRUE(game::isOnline(GameMode::OnlineRandom));
    EXPECT_FALSE(game::isOnline(GameMode::QuickRace));
    EXPECT_TRUE(game::isRaceMode(GameMode::QuickRace));
    EXPECT_FALSE(game::isRaceMode(GameMode::Career));
}

TEST(ProfileKeys, CarAndLevelListsHoldEveryKeyOnce) {
    // The set drops duplicates, so a key repeated in place of another would bring the size below
    // 19.
    const std::set<std::string_view> cars(game::keys::cars.begin(), game::keys::cars.end());
    EXPECT_EQ(cars.size(), 19u);
    EXPECT_EQ(game::keys::cars.front(), "bucaneer");
    EXPECT_EQ(game::keys::cars.back(), "comets");
    // Level keys count from 1 while the array counts from 0: entry 0 is Level1Passed.
    for (std::size_t i = 0; i < game::keys::levelPassed.size(); ++i)
        EXPECT_EQ(game::keys::levelPassed[i], "Level" + std::to_string(i + 1) + "Passed");
}

TEST(ControlSchemes, ReadFromTheProfileAsStored) {
    EXPECT_EQ(game::controlScheme(nullptr), game::ControlScheme::Arrows);
    auto profile = engine::Profile::inMemory();
    // Arrows is the value for a profile where nothing has been stored yet.
    EXPECT_EQ(game::controlScheme(profile.get()), game::ControlScheme::Arrows);
    game::storeControlScheme(*profile, game::ControlScheme::TiltManual);
    EXPECT_EQ(profile->getInt("Controls"), 2);
    profile->setInt("Controls", 1);
    EXPECT_EQ(game::controlScheme(profile.get()), game::ControlScheme::TiltAuto);
}
