// leaderBoard: registration numbers, ranking keys and their tie-breaks, place texts and unknown numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/race/leaderBoard.hpp"

using game::leaderBoard;
using Places = std::vector<std::string>;

namespace {

// Checks leaderBoard directly, with no runtime or scene around it. A test registers cars, may
// report their progress through setPosition, and then reads the ranking back through getPlaces and
// getPosition or looks into the table lb itself. The table and the registration counter are
// static, so they outlive a test. The fixture therefore resets them on both sides of each test,
// and car numbers start from 0 again.
struct LeaderBoard : ::testing::Test {
    void SetUp() override { leaderBoard::reset(); }
    void TearDown() override { leaderBoard::reset(); }
};

} // namespace

TEST_F(LeaderBoard, RegistrationCountsFromZeroAfterEachReset) {
    // The counter holds the last number given out, so -1 means that no car is registered and the
    // next one gets 0.
    EXPECT_EQ(leaderBoard::carRegistered, -1);
    EXPECT_EQ(leaderBoard::RegisterCar("Ana"), 0);
    EXPECT_EQ(leaderBoard::RegisterCar("Bo"), 1);
    EXPECT_EQ(leaderBoard::RegisterCar("Cy"), 2);
    EXPECT_EQ(leaderBoard::getPosition(0), "1st");
    // The comparison is exact: the text for second place ends in a space, unlike the others.
    EXPECT_EQ(leaderBoard::getPosition(1), "2nd ");
    EXPECT_EQ(leaderBoard::getPosition(2), "3rd");
    EXPECT_EQ(leaderBoard::getPlaces(), (Places{"Ana", "Bo", "Cy"}));

    leaderBoard::reset();
    EXPECT_TRUE(leaderBoard::lb.empty());
    EXPECT_EQ(leaderBoard::carRegistered, -1);
    EXPECT_EQ(leaderBoard::RegisterCar("Dee"), 0);
}

TEST_F(LeaderBoard, EntryKeepsItsNameAndPacksLapAndCheckpoint) {
    leaderBoard::RegisterCar("Ana");
    leaderBoard::setPosition(0, 2, 7, 31.5f);
    EXPECT_EQ(leaderBoard::lb.at(0).name, "Ana");
    // Lap and checkpoint share one key, lap * 1000 + checkpoint: 2 * 1000 + 7 = 2007.
    EXPECT_EQ(leaderBoard::lb.at(0).position, 2007);
    EXPECT_FLOAT_EQ(leaderBoard::lb.at(0).time, 31.5f);
}

struct Report {
    int lap, checkPoint;
    float time;
};
struct RankingCase {
    const char* what;
    std::vector<Report> reports; // one per car, registered as "A", "B", ... in this order
    Places expected;
};

class Ranking : public LeaderBoard, public ::testing::WithParamInterface<RankingCase> {};

TEST_P(Ranking, OrdersByPositionThenTimeThenRegistration) {
    const RankingCase& c = GetParam();
    for (std::size_t i = 0; i < c.reports.size(); ++i) {
        int rego = leaderBoard::RegisterCar(std::string(1, static_cast<char>('A' + i)));
        const Report& r = c.reports[i];
        // A report of all zeros stands for a car that never reports, so setPosition is not called
        // and the entry stays as registered. The -1 case needs this: A gets 0 * 1000 - 1 = -1 and
        // falls below B's untouched 0.
        if (r.lap != 0 || r.checkPoint != 0 || r.time != 0.0f)
            leaderBoard::setPosition(rego, r.lap, r.checkPoint, r.time);
    }
    EXPECT_EQ(leaderBoard::getPlaces(), c.expected) << c.what;
    for (std::size_t i = 0; i < c.expected.size() && i < 4; ++i) {
        // Names are single letters in registration order, so the letter gives the number back: 'C'
        // - 'A' = 2.
        int rego = c.expected[i][0] - 'A';
        static const char* texts[] = {"1st", "2nd ", "3rd", "4th"};
        EXPECT_EQ(leaderBoard::getPosition(rego), texts[i]) << c.what;
    }
}

// In the mixed field the keys are A 1004, B 2001, C 1004, D -1 and E 2001. B and E also tie on
// time, so B's earlier registration decides; C passes A with 19 against 20.
INSTANTIATE_TEST_SUITE_P(
    Cases, Ranking,
    ::testing::Values(
        RankingCase{
            "lap 2 at checkpoint 0 beats lap 1 at checkpoint 999", {{1, 999, 5}, {2, 0, 9}}, {"B", "A"}},
        RankingCase{
            "same checkpoint: the earlier time ranks higher", {{1, 3, 12.5f}, {1, 3, 12.25f}}, {"B", "A"}},
        RankingCase{"a -1 report ranks below a car that never reported", {{0, -1, 0}, {0, 0, 0}}, {"B", "A"}},
        RankingCase{"equal keys keep registration order", {{1, 2, 4}, {1, 2, 4}, {1, 2, 4}}, {"A", "B", "C"}},
        RankingCase{"mixed field",
                    {{1, 4, 20}, {2, 1, 40}, {1, 4, 19}, {0, -1, 0}, {2, 1, 40}},
                    {"B", "E", "C", "A", "D"}}));

TEST_F(LeaderBoard, FifthPlaceAndUnknownNumbersReadUnknown) {
    for (int i = 0; i < 5; ++i) leaderBoard::RegisterCar("car" + std::to_string(i));
    EXPECT_EQ(leaderBoard::getPosition(4), "unKnown");
    EXPECT_EQ(leaderBoard::getPosition(3), "4th");
    EXPECT_EQ(leaderBoard::getPosition(17), "unKnown");
    EXPECT_EQ(leaderBoard::getPosition(-1), "unKnown");
}

TEST_F(LeaderBoard, SetPositionOfAnUnknownNumberChangesNothing) {
    leaderBoard::RegisterCar("Ana");
    // Neither 5 nor -1 was ever given out. Such a report must not create an entry, nor touch
    // Ana's, which would otherwise read 3003.
    leaderBoard::setPosition(5, 3, 3, 1.0f);
    leaderBoard::setPosition(-1, 3, 3, 1.0f);
    ASSERT_EQ(leaderBoard::lb.size(), 1u);
    EXPECT_EQ(leaderBoard::lb.at(0).position, 0);
    EXPECT_EQ(leaderBoard::carRegistered, 0);
}

TEST_F(LeaderBoard, PlacesIntoAKeptListReplacesItsContent) {
    // Three old rows against two cars: the result must also shrink the list, not just overwrite
    // its start.
    std::vector<std::string> rows{"old1", "old2", "old3"};
    leaderBoard::RegisterCar("Ana");
    leaderBoard::RegisterCar("Bo");
    leaderBoard::setPosition(0, 1, 0, 3.0f);
    leaderBoard::setPosition(1, 1, 1, 5.0f);
    leaderBoard::getPlaces(rows);
    EXPECT_EQ(rows, (Places{"Bo", "Ana"}));
}
