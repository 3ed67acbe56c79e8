// Transactions: several writes reach the file together or not at all; a rollback restores what was there.
#include "store_fixture.hpp"

namespace engine::test {
namespace {

using ProfileTransactionTest = StoreTest;

// A purchase as the showroom makes it: the car's key, then the balance.
void buy(Profile& profile) {
    // These are two separate writes. They hold together only inside a transaction opened by the
    // caller.
    profile.setInt("zonda", 1);
    // The balance is read through the profile, so it includes earlier writes of the same
    // transaction: 20000 becomes 5000, and 19000 becomes 4000.
    profile.setInt("coins", profile.getInt("coins") - 15000);
}

TEST_F(ProfileTransactionTest, CommittedWritesAreReadAfterReopening) {
    {
        auto profile = open();
        profile->setInt("coins", 20000);
        // Declared after the profile and therefore destroyed before it, so the transaction still
        // has a live profile when it ends.
        Profile::Transaction purchase(*profile);
        buy(*profile);
        EXPECT_EQ(profile->getInt("coins"), 5000) << "reads see a write at once";
        EXPECT_EQ(profile->openTransactions(), 1);
        EXPECT_TRUE(purchase.commit());
        EXPECT_EQ(profile->openTransactions(), 0);
        // A second commit reports failure, since the transaction has already ended.
        EXPECT_FALSE(purchase.commit()) << "once only";
    }
    auto profile = open();
    EXPECT_EQ(profile->getInt("zonda"), 1);
    EXPECT_EQ(profile->getInt("coins"), 5000);
    EXPECT_TRUE(sink->entries().empty());
}

TEST_F(ProfileTransactionTest, ATransactionLeftWithoutCommitUndoesItsWritesInMemoryAndFile) {
    {
        auto profile = open();
        profile->setInt("coins", 20000);
        profile->setString("playerName", "Asha");
        {
            Profile::Transaction change(*profile);
            buy(*profile);
            profile->setInt("coins", 1);           // a key written twice
            profile->setFloat("playerName", 2.5f); // another type over a string
            profile->setString("fresh", "not there before");
        }
        // coins went from 20000 to 5000 and then to 1. The undo must bring back the value from
        // before the transaction, not the one before the last write.
        EXPECT_EQ(profile->getInt("coins"), 20000);
        EXPECT_EQ(profile->getString("playerName"), "Asha");
        EXPECT_FALSE(profile->hasKey("zonda")) << "a key the transaction made is gone again";
        EXPECT_FALSE(profile->hasKey("fresh"));
        EXPECT_EQ(profile->openTransactions(), 0);
        // Shows that the rollback also ended the transaction in the file. If it were still open,
        // this write would not be there after reopening.
        profile->setInt("after", 7); // the file takes writes as before
    }
    // The checks are repeated on a new profile because the values in memory could be right while
    // the file still held the undone writes.
    auto profile = open();
    EXPECT_EQ(profile->getInt("coins"), 20000);
    EXPECT_EQ(profile->getString("playerName"), "Asha");
    EXPECT_FALSE(profile->hasKey("zonda"));
    EXPECT_FALSE(profile->hasKey("fresh"));
    EXPECT_EQ(profile->getInt("after"), 7);
}

TEST_F(ProfileTransactionTest, AnInnerTransactionJoinsTheOuterOneWhichDecides) {
    struct Case {
        bool innerCommits;
        bool outerCommits;
        int coins; // after reopening
        int zonda;
    };
    // An inner commit is provisional: with the outer one dropped, coins returns to 20000. An inner
    // rollback undoes only its own writes, so with the outer one committed the 19000 stays and
    // zonda is gone.
    for (const Case& c : {Case{true, true, 5000, 1}, Case{true, false, 20000, 0}, Case{false, true, 19000, 0},
                          Case{false, false, 20000, 0}}) {
        SCOPED_TRACE(testing::Message() << "inner " << c.innerCommits << ", outer " << c.outerCommits);
        fs::remove_all(dir);
        fs::create_directories(dir);
        {
            auto profile = open();
            profile->setInt("coins", 20000);
            Profile::Transaction outer(*profile);
            profile->setInt("coins", 19000);
            {
                Profile::Transaction inner(*profile);
                buy(*profile);
                // buy has just made 4000 out of 19000. Setting 5000 gives the committed inner case
                // a value of its own.
                profile->setInt("coins", 5000);
                EXPECT_EQ(profile->openTransactions(), 2);
                if (c.innerCommits) {
                    EXPECT_TRUE(inner.commit());
                }
            }
            // Read after the inner transaction has ended and before the outer one is decided, so
            // it shows what the inner one alone did.
            EXPECT_EQ(profile->getInt("coins"), c.innerCommits ? 5000 : 19000);
            if (c.outerCommits) {
                EXPECT_TRUE(outer.commit());
            }
        }
        auto profile = open();
        EXPECT_EQ(profile->getInt("coins"), c.coins);
        EXPECT_EQ(profile->getInt("zonda"), c.zonda);
    }
}

TEST_F(ProfileTransactionTest, AnInMemoryProfileCommitsAndRollsBackAlike) {
    auto profile = Profile::inMemory();
    profile->setInt("coins", 20000);
    {
        Profile::Transaction dropped(*profile);
        buy(*profile);
        dropped.rollback();
        // An explicit rollback takes effect at once, not at the end of the scope, and the scope's
        // end must not undo anything further.
        EXPECT_EQ(profile->getInt("coins"), 20000);
        EXPECT_FALSE(profile->hasKey("zonda"));
    }
    Profile::Transaction kept(*profile);
    buy(*profile);
    EXPECT_TRUE(kept.commit());
    EXPECT_EQ(profile->getInt("coins"), 5000);
    EXPECT_EQ(profile->getInt("zonda"), 1);
}

TEST_F(ProfileTransactionTest, UnchangedWritesStayFreeAndResetWaitsForTheTransaction) {
    auto profile = open();
    profile->setInt("coins", 20000);
    const std::int64_t before = profile->storageWrites();
    Profile::Transaction change(*profile);
    profile->setInt("coins", 20000);
    std::string backup;
    // The refusal leaves the values in place and logs one error. The same call succeeds at the end
    // of the test, once the transaction is committed.
    EXPECT_FALSE(profile->reset(&backup)) << "a reset would pull the values from under the transaction";
    EXPECT_EQ(profile->getInt("coins"), 20000);
    EXPECT_EQ(lines(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(change.commit());
    // Neither the unchanged write nor the commit of a transaction without changes counts as a
    // storage write.
    EXPECT_EQ(profile->storageWrites(), before);
    EXPECT_TRUE(profile->reset(&backup));
}

TEST_F(ProfileTransactionTest, ParsedValuesAreSetUnderTheirType) {
    auto profile = Profile::inMemory();
    std::string why;
    for (auto [type, text] :
         {std::pair{"int", "-3"}, std::pair{"float", "0.5"}, std::pair{"string", "a b"}}) {
        std::optional<ProfileValue> value = parseValue(type, text, why);
        ASSERT_TRUE(value) << why;
        // The type's name doubles as the key here, so the three values lie side by side and each
        // can be looked up by its type.
        profile->set(type, *value);
        EXPECT_EQ(profile->entry(type)->value, text);
        EXPECT_EQ(typeName(profile->entry(type)->type), type);
    }
    EXPECT_FALSE(parseValue("int", "3.5", why));
    // parseValue returns no value for bad text and puts the reason in why, quoting the text as it
    // was given.
    EXPECT_EQ(why, "not a 32-bit int: \"3.5\"");
    EXPECT_FALSE(parseValue("bool", "1", why));
    EXPECT_EQ(why, "unknown type \"bool\"");
}

} // namespace
} // namespace engine::test
