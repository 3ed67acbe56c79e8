// The commands a player script can use: what a command is, and the table the engine and the game fill.
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <SDL_events.h>

namespace engine {

class Runtime;

// Delivers a made-up SDL event to the same place the window's own events go (the input service, and in a
// window the loop's own keys), so that a script presses, taps and types as a player does.
using ScriptEventSink = std::function<void(const SDL_Event&)>;

// What a running command sees. It runs between frames: after one frame has ended, before the next begins.
struct ScriptContext {
    Runtime& runtime;
    const ScriptEventSink& send;
    std::ostream& out;
    // Seconds of the game's clock, unscaled: a wait runs on while the game is paused. Headless, it is the
    // frame count times the fixed frame time, so a script's timing repeats exactly.
    double now() const;
};

class ScriptStatus {
public:
    static ScriptStatus running() {
        return ScriptStatus(Kind::Running, {});
    }                                                                   // call again after the next frame
    static ScriptStatus done() { return ScriptStatus(Kind::Done, {}); } // the next line may start now
    static ScriptStatus failed(std::string why) { return ScriptStatus(Kind::Failed, std::move(why)); }

    bool isRunning() const { return kind == Kind::Running; }
    bool isDone() const { return kind == Kind::Done; }
    bool isFailed() const { return kind == Kind::Failed; }
    const std::string& why() const { return reason; }

private:
    enum class Kind { Running, Done, Failed };
    ScriptStatus(Kind k, std::string why) : kind(k), reason(std::move(why)) {}
    Kind kind;
    std::string reason;
};

// One line of a script, made when the script is loaded and stepped until it is done or has failed. A step
// may send events; they reach the game in the frame that follows.
class ScriptAction {
public:
    virtual ~ScriptAction() = default;
    virtual ScriptStatus step(ScriptContext& context) = 0;

    // An action that runs once; a non-empty return is its failure.
    static std::unique_ptr<ScriptAction> once(std::function<std::string(ScriptContext&)> run);
};

using ScriptArgs = std::vector<std::string>;
// Checks a line's arguments and makes its action; null with `error` set (the usage is added to it).
using ScriptFactory =
    std::function<std::unique_ptr<ScriptAction>(const ScriptArgs& args, std::string& error)>;

class ScriptCommands {
public:
    // The engine's own commands (wait, until, press, key, focus, type, expect, print, profile set).
    static ScriptCommands builtins();

    // A name is one word ("wait") or two ("until scene"); a line is matched against two-word names first.
    // False, and nothing changes, when the name is taken.
    bool add(std::string name, std::string usage, ScriptFactory make);

    // The action for a line, or null with `error` saying what is wrong with it.
    std::unique_ptr<ScriptAction> make(const std::vector<std::string>& words, std::string& error) const;

private:
    struct Command {
        std::string usage;
        ScriptFactory make;
    };
    std::map<std::string, Command, std::less<>> commands;
};

// Argument readers for factories; each returns false with `error` set.
bool readSeconds(const std::string& text, double& seconds, std::string& error); // 0 to a day
bool readTimeout(const std::string& text, double& seconds, std::string& error); // above 0, up to a day
bool readSceneIndex(const std::string& text, int& index, std::string& error);
// The words from `from` on, one space between: a text may be given unquoted, as in `press Quick Race`.
std::string joinWords(const ScriptArgs& args, std::size_t from = 0);

} // namespace engine
