// The engine's log: plain lines, a normal and a warning level, written to any number of sinks.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view line) = 0;
};

// Console: normal lines to stdout (only when asked for: the game's debug lines come every frame),
// warnings and errors to stderr.
class ConsoleSink : public LogSink {
public:
    explicit ConsoleSink(bool showInfo = true) : showInfo(showInfo) {}
    void write(LogLevel level, std::string_view line) override;

private:
    bool showInfo;
};

// Appends to a file across runs. Before a line would take the file past `rotateBytes`, the file is renamed
// to "<path>.1" (replacing the older one there) and a new one is started, so the log never holds more than
// about twice that. A file that cannot be opened leaves the sink silent.
class FileSink : public LogSink {
public:
    static constexpr std::uint64_t defaultRotateBytes = 4u << 20; // bytes

    explicit FileSink(std::string path, std::uint64_t rotateBytes = defaultRotateBytes);
    ~FileSink() override;
    bool isOpen() const { return file != nullptr; }
    const std::string& path() const { return filePath; }
    void write(LogLevel level, std::string_view line) override;

private:
    void rotate();

    std::string filePath;
    std::uint64_t rotateBytes; // bytes
    std::uint64_t written = 0; // bytes in the current file
    std::FILE* file = nullptr;
};

// Keeps every line in memory; tests read it.
class MemorySink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };
    void write(LogLevel level, std::string_view line) override;
    const std::vector<Entry>& entries() const { return lines; }
    bool contains(std::string_view line) const;
    std::size_t count(std::string_view line) const;
    void clear() { lines.clear(); }

private:
    std::vector<Entry> lines;
};

class Log {
public:
    void addSink(std::shared_ptr<LogSink> sink);
    void removeSink(const std::shared_ptr<LogSink>& sink);
    void info(std::string_view line);
    void warning(std::string_view line);
    void error(std::string_view line);
    void write(LogLevel level, std::string_view line);

private:
    std::mutex mutex; // sinks may be written from a loader thread
    std::vector<std::shared_ptr<LogSink>> sinks;
};

// Lets a line that a caller writes every frame through at most once per interval, and then says how many
// like it were held back, so an hour of play does not fill a disk. One per call site; `now` is any clock in
// seconds (the game clock holds still during a pause, and so does the line).
class LogThrottle {
public:
    explicit LogThrottle(double interval = 1.0) : interval(interval) {}
    // `what` names the line in the count ("Arross Controls Value"); the line itself goes out unchanged.
    void info(Log& log, std::string_view what, std::string_view line, double now);
    std::uint64_t heldBack() const { return held; }

private:
    double interval;
    double next = -1e300;
    std::uint64_t held = 0;
};

} // namespace engine
