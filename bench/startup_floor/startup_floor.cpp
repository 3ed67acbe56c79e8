// Prints the CPU time this process has used by the time main runs, in seconds: exec and dynamic loading.
#include <cstdio>
#include <ctime>

int main() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    std::printf("%.6f\n", static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9);
    return 0;
}
