// Fork, pin and exec of the server under load; its CPU from /proc.
#include "tools/loadgen/server_child.hpp"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace kestrune::loadgen {

ServerChild::ServerChild(const std::string& binary, std::uint16_t port, int core, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {binary, "--port", std::to_string(port), "--bind", "127.0.0.1", "--health-interval", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    pid = fork();
    if (pid == 0) {
        if (core >= 0) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(core, &set);
            sched_setaffinity(0, sizeof set, &set);
        }
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1); // one line per room event: thousands here, and nobody reads them
        std::vector<char*> c;
        for (auto& a : argv) c.push_back(a.data());
        c.push_back(nullptr);
        execv(c[0], c.data());
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int status;
    if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) pid = -1;
}

ServerChild::~ServerChild() { stop(); }

void ServerChild::stop() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    pid = -1;
}

double cpuSeconds(int pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(f, line)) return -1.0;
    // Fields after the command name, which sits in parentheses and may hold blanks.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace kestrune::loadgen
