// Online races between two copies of the game: through a real kestrune-server on loopback and through
// the room server the host's game runs itself; a friend killed mid-race, the server killed mid-race, and
// a join by a wrong id.
#include <cstdio>
#include <set>

#include "online_rig.hpp"
#include "tests/server/server_process.hpp"

using namespace onlinetest;

namespace {

constexpr int kFastestCar = 18; // the host's: a player, not a computer car, wins
constexpr int kFirstCar = 0;
constexpr int kFee = 1000;
constexpr int kFirstPlace = 5000;

struct Room {
    std::unique_ptr<kestrune_test::ServerProcess> process;
    RoomServer rooms;
    explicit Room(bool embedded, std::vector<std::string> serverArgs = {}) {
        if (embedded) return;
        process = std::make_unique<kestrune_test::ServerProcess>(std::move(serverArgs));
        rooms.server = process->address();
    }
};

// The host makes its room and prints the id; the friend is started into it.
std::string startPair(Player& host, Player& guest, const std::vector<std::string>& hostEnd,
                      const std::vector<std::string>& guestEnd, const std::string& hostLinger = "20", int pace = 8) {
    std::vector<std::string> hostParts{"online_host.txt"};
    hostParts.insert(hostParts.end(), hostEnd.begin(), hostEnd.end());
    host.play(hostParts, {"LINGER=" + hostLinger, "PLAYERS=2"}, 1, pace);
    std::string id;
    if (!host.waitFor(R"(text: (\d{6})\n)", 30, &id)) return {};
    std::vector<std::string> guestParts{"online_guest.txt"};
    guestParts.insert(guestParts.end(), guestEnd.begin(), guestEnd.end());
    guest.play(guestParts, {"ROOM=" + id, "LINGER=0"}, 12, pace);
    return id;
}

class FriendsRace : public ::testing::TestWithParam<bool> {}; // true: the host's game hosts the room

} // namespace

// Every client shows the same four names in the same order; first place is paid once, to its own player.
TEST_P(FriendsRace, TwoFriendsAndTwoComputerCarsRaceToTheSameBoardAndOneReward) {
    Folder folder;
    Room room(GetParam());
    ASSERT_TRUE(GetParam() || room.process->running());
    Player asha(folder.path, "Asha", kFastestCar, room.rooms);
    Player ravi(folder.path, "Ravi", kFirstCar, room.rooms);
    ASSERT_FALSE(startPair(asha, ravi, {"online_race_end.txt"}, {"online_race_end.txt"}).empty()) << asha.output();
    ASSERT_EQ(ravi.finish(), 0) << ravi.output();
    ASSERT_EQ(asha.finish(), 0) << asha.output();

    const std::vector<std::string> board = asha.lastBoard();
    ASSERT_EQ(board.size(), 4u) << asha.output();
    EXPECT_EQ(ravi.lastBoard(), board) << "the friend's board:\n" << ravi.output();
    EXPECT_EQ(std::set<std::string>(board.begin(), board.end()).size(), 4u) << "four cars, four names";
    EXPECT_NE(std::find(board.begin(), board.end(), "Asha"), board.end());
    EXPECT_NE(std::find(board.begin(), board.end(), "Ravi"), board.end());
    // The fee once each; the first place's reward on the first player's own device only.
    EXPECT_EQ(asha.coins(), -kFee + (board[0] == "Asha" ? kFirstPlace : 0)) << asha.output();
    EXPECT_EQ(ravi.coins(), -kFee + (board[0] == "Ravi" ? kFirstPlace : 0)) << ravi.output();
    EXPECT_EQ(asha.output().find("text: 1ST PLACE!") != std::string::npos, board[0] == "Asha");
    EXPECT_EQ(ravi.output().find("text: 1ST PLACE!") != std::string::npos, board[0] == "Ravi");
    // The computer cars drive as well as the autopilot on the fastest car, so a computer car wins now and
    // then: then nobody is paid, as the lines above check. A player's win and its reward are pinned down,
    // message by message, by the online finish tests.
    std::printf("scenario: %s came first\n", board[0].c_str());
}

INSTANTIATE_TEST_SUITE_P(Servers, FriendsRace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "EmbeddedServer" : "KestruneServer"; });

TEST(OnlineScenario, AFriendKilledMidRaceLeavesTheOthersRacingWithoutItsName) {
    Folder folder;
    Room room(false, {"--player-ttl", "1"});
    ASSERT_TRUE(room.process->running());
    Player asha(folder.path, "Asha", kFastestCar, room.rooms);
    Player ravi(folder.path, "Ravi", kFirstCar, room.rooms);
    // Slower, so that the leaver is noticed (the link's time-out, then its seat's) before anyone finishes:
    // a friend who leaves after a finish raises no notice.
    ASSERT_FALSE(startPair(asha, ravi, {"online_alone_end.txt", "online_race_end.txt"}, {"online_race_end.txt"}, "0",
                           4)
                     .empty());
    ASSERT_TRUE(ravi.waitFor("scene: 8", 60)) << ravi.output();
    ravi.kill();
    ASSERT_EQ(asha.finish(), 0) << asha.output();
    const std::string out = asha.output();
    const std::string end = out.substr(out.find("text: EVERYONE ELSE LEFT"));
    EXPECT_NE(end.find("text: RACE OVER"), std::string::npos) << "the race went on to its end:\n" << end;
    EXPECT_NE(end.find("text: Asha\n"), std::string::npos) << end;
    EXPECT_EQ(end.find("text: Ravi\n"), std::string::npos) << "the friend who left is off the board:\n" << end;
}

TEST(OnlineScenario, AKilledServerSendsEveryoneHomeWithTheNoticeWithinFiveSeconds) {
    Folder folder;
    Room room(false);
    ASSERT_TRUE(room.process->running());
    Player asha(folder.path, "Asha", kFastestCar, room.rooms);
    Player ravi(folder.path, "Ravi", kFirstCar, room.rooms);
    ASSERT_FALSE(startPair(asha, ravi, {"online_home_end.txt"}, {"online_home_end.txt"}).empty());
    ASSERT_TRUE(asha.waitFor("scene: 8", 60) && ravi.waitFor("scene: 8", 60)) << asha.output() << ravi.output();
    room.process->stop(SIGKILL);
    const auto killed = Clock::now();
    ASSERT_TRUE(asha.waitFor("scene: 3", 10) && ravi.waitFor("scene: 3", 10)) << asha.output() << ravi.output();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - killed).count(), 5.0);
    EXPECT_EQ(asha.finish(), 0) << asha.output();
    EXPECT_EQ(ravi.finish(), 0) << ravi.output();
    EXPECT_EQ(asha.coins(), -kFee) << "the fee once, and nothing paid for a race that ended";
    EXPECT_EQ(ravi.coins(), -kFee);
}

TEST(OnlineScenario, AJoinByAWrongIdSaysSoAndChargesNothing) {
    Folder folder;
    Room room(false);
    ASSERT_TRUE(room.process->running());
    Player ravi(folder.path, "Ravi", kFirstCar, room.rooms);
    ravi.play({"online_wrong_id.txt"}, {}, 3);
    ASSERT_EQ(ravi.finish(60), 0) << ravi.output();
    const std::string out = ravi.output();
    EXPECT_NE(out.find("Join Failed: There is no room 123456"), std::string::npos) << out;
    EXPECT_NE(out.find("scene: 7 PlayWithFriends"), std::string::npos) << "the lobby stays";
    EXPECT_EQ(ravi.coins(), 0);
}
