// Copies of the real game, each a headless process with its own profile and settings, playing an online
// script; the room server they meet is a real kestrune-server or the one the first game hosts itself.
#pragma once

#include <sys/socket.h>

#include <memory>
#include <regex>

#include "../cli/cli_run.hpp"
#include "game/shared/profile_keys.hpp"
#include "tests/server/server_process.hpp"

namespace onlinetest {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game's content with circuit 0 swapped for the short test loop, so an online race takes seconds; it
// goes when the test process ends.
inline const fs::path& shortRaceContent() {
    struct Copy {
        fs::path path;
        ~Copy() {
            std::error_code ec;
            if (!path.empty()) fs::remove_all(path, ec);
        }
    };
    static const Copy copy{[] {
        std::string pattern = (fs::temp_directory_path() / "kestrune-online-content-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return fs::path();
        const fs::path to = pattern;
        fs::copy(KESTRUNE_SOURCE_DIR "/content", to, fs::copy_options::recursive);
        std::string world = clitest::readFile(to / "tracks/race_world.json");
        const std::size_t at = world.find("race_town.json");
        if (at != std::string::npos) world.replace(at, 14, "test_loop.json");
        std::ofstream(to / "tracks/race_world.json", std::ios::trunc) << world;
        return to;
    }()};
    return copy.path;
}

// Where the games find their rooms: `server` host:port, or empty with `host` the address they host on.
struct RoomServer {
    std::string server;
    std::string host = "127.0.0.1:" + std::to_string(kestrune_test::freeLoopbackPort(SOCK_DGRAM));
};

class Player {
public:
    // A profile past its first run, named `name`, owning and driving the showroom car `car`, with no coins,
    // in a folder of its own under `root`.
    Player(const fs::path& root, const std::string& name, int car, const RoomServer& rooms)
        : dir(root / name), out(dir / "out.txt") {
        fs::create_directories(dir);
        std::ofstream(dir / "settings.json")
            << R"({"versionFile": "http://127.0.0.1:9/version.txt", "reachabilityProbe": "127.0.0.1:9", )"
            << R"("roomServer": ")" << rooms.server << R"(", "roomHost": ")" << rooms.host << R"("})";
        const auto set = [this](std::string_view key, const std::string& typeAndValue) {
            clitest::run(profile() + " profile set " + std::string(key) + " " + typeAndValue);
        };
        set(game::keys::playerName, "string " + name);
        set(game::keys::playerCar, "int " + std::to_string(car));
        set(game::keys::cars[static_cast<std::size_t>(car)], "int 1");
        for (std::string_view key : {game::keys::isgiven, game::keys::conti, game::keys::NextClicked})
            set(key, key == game::keys::isgiven ? "int 2" : "int 1");
        // Tilt steering: the arrow scheme holds the steering to a thumb's all-or-nothing, which the autopilot
        // would drive under too.
        set(game::keys::Controls, "int 1");
    }
    std::string profile() const { return "--profile " + (dir / "profile.db").string(); }

    // Plays the script parts (files of tests/scenarios) one after the other, with the environment given.
    // `pace`: game seconds to a wall-clock second.
    void play(const std::vector<std::string>& parts, std::vector<std::string> env, int seed, int pace = 8) {
        std::string script;
        for (const std::string& p : parts) script += clitest::readFile(fs::path(KESTRUNE_SOURCE_DIR "/tests/scenarios") / p);
        std::ofstream(dir / "script.txt", std::ios::trunc) << script;
        environment = std::move(env);
        game = std::make_unique<clitest::Child>(
            std::vector<std::string>{"--headless", "--pace", std::to_string(pace), "--seed", std::to_string(seed), "--content",
                                     shortRaceContent().string(), "--profile", (dir / "profile.db").string(),
                                     "--script", (dir / "script.txt").string()},
            out, environment);
    }
    std::string output() const { return clitest::readFile(out); }
    // Where `record poses ${POSES}` writes, with POSES set to it in play's environment by the caller.
    fs::path poses() const { return dir / "poses.txt"; }
    // Waits for the pattern in the output; the first group of the match, or "" with `found` false.
    bool waitFor(const std::string& pattern, double seconds, std::string* group = nullptr) const {
        const std::regex re(pattern);
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        do {
            std::smatch m;
            const std::string text = output();
            if (std::regex_search(text, m, re)) {
                if (group && m.size() > 1) *group = m[1];
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (Clock::now() < end);
        return false;
    }
    int finish(int seconds = 120) { return game->wait(std::chrono::seconds(seconds)); }
    void kill() { game->send(SIGKILL); }

    // The names on the results rows of the last board the script printed, in order.
    std::vector<std::string> lastBoard() const {
        const std::string text = output();
        const std::regex rows(R"(text: 1\ntext: (.+)\ntext: 2\ntext: (.+)\ntext: 3\ntext: (.+)\ntext: 4\ntext: (.+)\n)");
        std::vector<std::string> board;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), rows); it != std::sregex_iterator(); ++it)
            board = {(*it)[1], (*it)[2], (*it)[3], (*it)[4]};
        return board;
    }
    // The coin balance the script printed last, or a sentinel when it printed none.
    int coins() const {
        std::string g;
        const std::string text = output();
        const std::regex re(R"(profile: coins (-?\d+)\n)");
        int value = -999999;
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            value = std::stoi((*it)[1]);
        return value;
    }

private:
    fs::path dir, out;
    std::vector<std::string> environment;
    std::unique_ptr<clitest::Child> game;
};

// A temporary folder for one scenario's players.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "kestrune-online-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace onlinetest
