// Log sinks and the fan-out to them.
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace engine {

namespace {
// Passes each line to the registered sinks in the order they were added. Log's level shortcuts and
// LogThrottle all end in Log::write, which holds one mutex for the whole fan-out, so lines from
// different threads do not interleave. A sink must therefore not log to the same Log from its own
// write, since std::mutex is not recursive.
const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}
} // namespace

void ConsoleSink::write(LogLevel level, std::string_view line) {
    if (level == LogLevel::Info && !showInfo) return;
    std::FILE* out = level == LogLevel::Info ? stdout : stderr;
    std::fprintf(out, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(out);
}

FileSink::FileSink(std::string path, std::uint64_t rotateBytes)
    : filePath(std::move(path)), rotateBytes(rotateBytes) {
    file = std::fopen(filePath.c_str(), "a");
    // Bytes left by earlier runs count towards the limit. The explicit seek is needed because the
    // initial position in append mode is implementation-defined.
    if (file && std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        written = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    }
}

FileSink::~FileSink() {
    if (file) std::fclose(file);
}

void FileSink::rotate() {
    std::fclose(file);
    const std::string old = filePath + ".1";
    // rename replaces the older file in one step; when even that fails the log starts over rather than
    // grow without bound.
    const bool moved = std::rename(filePath.c_str(), old.c_str()) == 0;
    file = std::fopen(filePath.c_str(), moved ? "a" : "w");
    written = 0;
}

void FileSink::write(LogLevel level, std::string_view line) {
    if (!file) return;
    const char* head = prefix(level);
    const std::uint64_t bytes = std::strlen(head) + line.size() + 1;
    // An empty file is not rotated, so a line longer than the limit is still written whole. With a
    // limit of 100 and 95 bytes written, a 5-character info line needs 6 with its newline, and the
    // total of 101 triggers the rotation.
    if (written > 0 && written + bytes > rotateBytes) {
        rotate();
        // The reopen can fail, and from then on the sink drops its lines.
        if (!file) return;
    }
    std::fprintf(file, "%s%.*s\n", head, static_cast<int>(line.size()), line.data());
    std::fflush(file);
    written += bytes;
}

void MemorySink::write(LogLevel level, std::string_view line) {
    lines.push_back({level, std::string(line)});
}

bool MemorySink::contains(std::string_view line) const {
    return count(line) > 0;
}

// Compares whole lines, not substrings.
std::size_t MemorySink::count(std::string_view line) const {
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const Entry& e) { return e.line == line; }));
}

void Log::addSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(mutex);
    sinks.push_back(std::move(sink));
}

void Log::removeSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(mutex);
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::info(std::string_view line) {
    write(LogLevel::Info, line);
}
void Log::warning(std::string_view line) {
    write(LogLevel::Warning, line);
}
void Log::error(std::string_view line) {
    write(LogLevel::Error, line);
}

void LogThrottle::info(Log& log, std::string_view what, std::string_view line, double now) {
    // With an interval of 1, calls at 0.0, 0.4, 0.8 and 1.0 let the first through, hold two back,
    // then print a count of 2 followed by the fourth line.
    if (now < next) {
        ++held;
        return;
    }
    if (held > 0) {
        // Built in place: the caller runs every frame.
        char count[160];
        const int n = std::snprintf(count, sizeof(count), "\"%.*s\" repeated %llu more %s",
                                    static_cast<int>(what.size()), what.data(),
                                    static_cast<unsigned long long>(held), held == 1 ? "time" : "times");
        // snprintf returns the untruncated length, so the view is capped at the 159 characters
        // that fit.
        if (n > 0)
            log.info(std::string_view(count,
                                      std::min<std::size_t>(static_cast<std::size_t>(n), sizeof(count) - 1)));
        held = 0;
    }
    log.info(line);
    next = now + interval;
}

void Log::write(LogLevel level, std::string_view line) {
    std::lock_guard lock(mutex);
    for (auto& sink : sinks) sink->write(level, line);
}

} // namespace engine
