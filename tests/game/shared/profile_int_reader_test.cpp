// The per-frame profile readers answer what a fresh lookup would, whatever changed the profile in between.
#include <gtest/gtest.h>

#include <memory>

#include "engine/store/profile.hpp"
#include "game/shared/profile_int_reader.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {
namespace {

TEST(ProfileIntReader, FollowsWritesRollbacksResetsAndAnotherProfile) {
    ProfileIntReader reader(keys::DownTown);
    EXPECT_EQ(reader.get(nullptr), 0);
    auto profile = engine::Profile::inMemory();
    EXPECT_EQ(reader.get(profile.get()), 0);
    profile->setInt(keys::DownTown, 2);
    EXPECT_EQ(reader.get(profile.get()), 2);
    profile->setInt(keys::coins, 40); // another key: read again, same answer
    EXPECT_EQ(reader.get(profile.get()), 2);
    {
        engine::Profile::Transaction change(*profile);
        profile->setInt(keys::DownTown, 1);
        EXPECT_EQ(reader.get(profile.get()), 1);
    } // rolled back
    EXPECT_EQ(reader.get(profile.get()), 2);
    profile->setFloat(keys::DownTown, 1.0f); // under another type an int reads as 0
    EXPECT_EQ(reader.get(profile.get()), 0);
    profile->setInt(keys::DownTown, 1);
    auto other = engine::Profile::inMemory();
    other->setInt(keys::DownTown, 2);
    EXPECT_EQ(reader.get(other.get()), 2);
    EXPECT_EQ(reader.get(profile.get()), 1);
    ASSERT_TRUE(profile->reset(nullptr));
    EXPECT_EQ(reader.get(profile.get()), 0);
    EXPECT_EQ(reader.get(nullptr), 0);
}

} // namespace
} // namespace game
