// Running the real kestrune binary from a test: a command's output and exit code, or a child to signal.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace clitest {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string out; // stdout and stderr together
};

// `env` goes before the binary (e.g. "env -u DISPLAY"); `binary` defaults to the build's own.
inline Result run(const std::string& args, const std::string& env = "",
                  const std::string& binary = KESTRUNE_BINARY_DIR "/kestrune") {
    std::string cmd = env + " " + binary + " " + args + " 2>&1";
    Result r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Settings beside a test's profile that keep the game off the internet: the version file and the network
// probe point at a loopback port where nothing listens, so both fail at once.
inline void writeOfflineSettings(const fs::path& folder) {
    std::ofstream(folder / "settings.json") << R"({"versionFile": "http://127.0.0.1:9/version.txt",
        "reachabilityProbe": "127.0.0.1:9", "roomServer": "127.0.0.1:9"})";
}

// A temporary folder per test, with a profile and offline settings in it.
struct Cli : ::testing::Test {
    fs::path dir;
    std::string profile;
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrune-cli-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        profile = "--profile " + (dir / "profile.db").string();
        writeOfflineSettings(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// A kestrune child with its output in a file, started with SIGINT and SIGTERM ignored as a background job
// of a shell starts: the game must still hear them.
class Child {
public:
    Child(const std::vector<std::string>& args, const fs::path& output,
          const std::vector<std::string>& env = {}) {
        pid = fork();
        if (pid != 0) return;
        int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        signal(SIGINT, SIG_IGN);
        signal(SIGTERM, SIG_IGN);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(KESTRUNE_BINARY_DIR "/kestrune")};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    ~Child() {
        if (pid > 0 && !reaped) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    // Whether the child has a handler of its own for `sig` (its SigCgt mask in /proc), within `limit`.
    bool catches(int sig, std::chrono::seconds limit = std::chrono::seconds(20)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            std::string line;
            while (std::getline(status, line))
                if (line.rfind("SigCgt:", 0) == 0 &&
                    (std::stoull(line.substr(7), nullptr, 16) >> (sig - 1) & 1))
                    return true;
            if (exited()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    void send(int sig) { kill(pid, sig); }
    // The exit code, -1 for a child killed by a signal, -2 when it did not end within `limit`.
    int wait(std::chrono::seconds limit = std::chrono::seconds(30)) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            if (exited()) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -2;
    }

private:
    bool exited() {
        if (reaped) return true;
        reaped = waitpid(pid, &status, WNOHANG) == pid;
        return reaped;
    }
    pid_t pid = -1;
    int status = 0;
    bool reaped = false;
};

} // namespace clitest
