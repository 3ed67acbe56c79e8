// Playing a script: loading its lines into actions, stepping them between frames, and the failure line.
#include "engine/app/script_runner.hpp"

#include "engine/core/runtime.hpp"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

namespace engine {

ScriptRunner::ScriptRunner(Runtime& runtime, const ScriptCommands& commands, ScriptEventSink sink,
                           std::ostream& out, std::ostream& err)
    : runtime(runtime), commands(commands), send(std::move(sink)), out(out), err(err) {
    counted = [this](const SDL_Event& e) {
        ++eventsSent;
        if (send) send(e);
    };
}

ScriptRunner::~ScriptRunner() = default;

bool ScriptRunner::load(std::string_view text, const EnvironmentLookup& environment) {
    lines.clear();
    next = 0;
    ScriptSyntaxError syntax;
    std::optional<std::vector<ScriptLine>> parsed = parseScript(text, environment, syntax);
    if (!parsed) {
        fail(syntax.line, syntax.what);
        return false;
    }
    for (const ScriptLine& line : *parsed) {
        std::string error;
        std::unique_ptr<ScriptAction> action = commands.make(line.words, error);
        if (!action) {
            fail(line.number, error);
            return false;
        }
        lines.push_back({line.number, std::move(action)});
    }
    current = State::Running;
    seenSwitches = runtime.sceneSwitches();
    return true;
}

ScriptRunner::State ScriptRunner::step() {
    if (current != State::Running) return current;
    // A screen that has just opened has not run its first frame: nothing of it is shown yet, and a player
    // could not press it either. The script looks once that frame has run.
    if (runtime.sceneSwitches() != seenSwitches) {
        seenSwitches = runtime.sceneSwitches();
        return current;
    }
    ScriptContext context{runtime, counted, out};
    eventsSent = 0;
    while (next < lines.size()) {
        ScriptStatus status = lines[next].action->step(context);
        if (status.isFailed()) {
            fail(lines[next].number, status.why());
            return current;
        }
        if (status.isRunning()) break;
        ++next;
        if (eventsSent > 0) break; // the game hears them in the coming frame; the next line starts after it
    }
    // Events sent by the last line still need their frame.
    if (next >= lines.size() && eventsSent == 0) current = State::Finished;
    out.flush();
    return current;
}

void ScriptRunner::runEnded(std::string_view why) {
    if (current != State::Running) return;
    if (next >= lines.size()) {
        current = State::Finished;
        return;
    }
    fail(lines[next].number, why);
}

void ScriptRunner::fail(int line, std::string_view why) {
    current = State::Failed;
    out.flush();
    err << "script: line " << line << ": " << why << '\n';
    err.flush();
}

bool readScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": is a folder, not a script";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream whole;
    whole << in.rdbuf();
    if (in.bad()) {
        error = path + ": cannot be read";
        return false;
    }
    text = whole.str();
    return true;
}

} // namespace engine
