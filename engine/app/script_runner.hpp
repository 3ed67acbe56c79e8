// ScriptRunner: plays a player script line by line between the frames of a run.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/script_commands.hpp"
#include "engine/app/script_text.hpp"

namespace engine {

class Runtime;

// The loop calls step() before every frame. Lines that only look (expect, print) run back to back; a line
// that sent events lets one frame pass before the next line, so that the game has heard them. A failed
// line prints "script: line N: what failed" on `err` and the run should end with exit code 1.
class ScriptRunner {
public:
    enum class State { Running, Finished, Failed };

    ScriptRunner(Runtime& runtime, const ScriptCommands& commands, ScriptEventSink send, std::ostream& out,
                 std::ostream& err);
    ~ScriptRunner();

    // Reads and checks every line before anything runs; false (and the failure line) on the first bad one.
    bool load(std::string_view text, const EnvironmentLookup& environment = processEnvironment);

    State step();
    State state() const { return current; }

    // The run ended before the script did (the game quit, a frame or second limit, a signal): the line
    // under way fails with `why`.
    void runEnded(std::string_view why);

private:
    struct Line {
        int number;
        std::unique_ptr<ScriptAction> action;
    };
    void fail(int line, std::string_view why);

    Runtime& runtime;
    const ScriptCommands& commands;
    ScriptEventSink send;
    ScriptEventSink counted; // `send`, counting what a line sends
    std::ostream& out;
    std::ostream& err;
    std::vector<Line> lines;
    std::size_t next = 0;
    int eventsSent = 0;
    std::uint64_t seenSwitches = 0; // the runtime's scene switches when the script last looked
    State current = State::Running;
};

// Reads a script file whole; false with `error` saying why (the system's reason).
bool readScriptFile(const std::string& path, std::string& text, std::string& error);

} // namespace engine
