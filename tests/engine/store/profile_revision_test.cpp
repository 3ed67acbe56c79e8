// The profile's revision: moved by every change of a stored value, kept by reads and unchanged writes.
#include "store_fixture.hpp"

#include <cstdint>
#include <functional>

namespace engine::test {
namespace {

using ProfileRevisionTest = StoreTest;

TEST_F(ProfileRevisionTest, MovesWithEveryChangeAndOnlyThen) {
    auto profile = open();
    const auto changes = [&](const std::function<void()>& act) {
        const std::uint64_t before = profile->revision();
        act();
        return profile->revision() != before;
    };
    EXPECT_TRUE(changes([&] { profile->setInt("coins", 5); }));     // a new key
    EXPECT_FALSE(changes([&] { profile->setInt("coins", 5); }));    // the same value
    EXPECT_FALSE(changes([&] { (void)profile->getInt("coins"); })); // a read
    EXPECT_TRUE(changes([&] { profile->setInt("coins", 6); }));
    EXPECT_TRUE(changes([&] { profile->setFloat("coins", 6.0f); })); // another type
    EXPECT_TRUE(changes([&] { profile->setString("playerName", "Ana"); }));
    EXPECT_TRUE(changes([&] {
        Profile::Transaction purchase(*profile);
        profile->setInt("coins", 1);
        const std::uint64_t inside = profile->revision();
        purchase.rollback();
        EXPECT_NE(profile->revision(), inside); // the rollback is a change of its own
    }));
    EXPECT_EQ(profile->getFloat("coins"), 6.0f);
    EXPECT_TRUE(changes([&] { ASSERT_TRUE(profile->reset(nullptr)); }));
    auto memory = Profile::inMemory();
    memory->setInt("coins", 1);
    const std::uint64_t before = memory->revision();
    EXPECT_TRUE(memory->reset(nullptr));
    EXPECT_NE(memory->revision(), before);
}

TEST_F(ProfileRevisionTest, NoTwoProfilesShowTheSameRevision) {
    // A reader that remembers (profile, revision) must not take a new profile at a freed one's address for
    // the old one.
    std::uint64_t first = 0;
    {
        auto gone = Profile::inMemory();
        first = gone->revision();
    }
    auto fresh = Profile::inMemory();
    auto opened = open();
    EXPECT_NE(fresh->revision(), first);
    EXPECT_NE(opened->revision(), first);
    EXPECT_NE(opened->revision(), fresh->revision());
}

} // namespace
} // namespace engine::test
