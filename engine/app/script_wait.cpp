// Script commands that let game time pass: wait S, until scene N [T], until text TEXT [T].
#include <functional>

#include "engine/app/arg_checks.hpp"
#include "engine/app/script_builtins.hpp"
#include "engine/app/script_commands.hpp"
#include "engine/app/script_screen.hpp"
#include "engine/core/runtime.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// Registers three script commands, each with a parser that returns an action, or null when the
// arguments are refused. Nothing is timed while parsing: an action notes the time on its first
// step and measures from there. The two until commands share one action class and differ in the
// callbacks they give it, one testing the condition and one wording the failure. This default
// applies when T is left out.
constexpr double kDefaultTimeout = 30.0; // seconds
// Frame times add up in floats: 60 frames of 1/60 s make 1 s within this.
constexpr double kTimeSlack = 1e-6; // seconds

class WaitAction : public ScriptAction {
public:
    explicit WaitAction(double seconds) : seconds(seconds) {}
    ScriptStatus step(ScriptContext& context) override {
        // A negative start means not yet stepped, so the count begins with the first step and not
        // when the command was read.
        if (start < 0.0) start = context.now();
        // With S = 0 this is done on the first step, as 0 + 1e-6 >= 0. For S = 1, a float sum of
        // 0.9999999 still counts, which saves waiting one frame more.
        return context.now() - start + kTimeSlack >= seconds ? ScriptStatus::done() : ScriptStatus::running();
    }

private:
    double seconds;
    double start = -1.0;
};

// Waits for a condition, checked before every frame; fails with `late()` once the time-out has passed.
class UntilAction : public ScriptAction {
public:
    UntilAction(double timeout, std::function<bool(ScriptContext&)> met,
                std::function<std::string(ScriptContext&)> late)
        : timeout(timeout), met(std::move(met)), late(std::move(late)) {}
    ScriptStatus step(ScriptContext& context) override {
        if (start < 0.0) start = context.now();
        // The condition is tested before the time-out, so one that comes true on the very step the
        // time runs out still succeeds. With T = 2 and a start at 10, the step at 12 tests once
        // more and only then fails.
        if (met(context)) return ScriptStatus::done();
        if (context.now() - start + kTimeSlack >= timeout) return ScriptStatus::failed(late(context));
        return ScriptStatus::running();
    }

private:
    double timeout;
    std::function<bool(ScriptContext&)> met;
    std::function<std::string(ScriptContext&)> late;
    double start = -1.0;
};

bool readOptionalTimeout(const ScriptArgs& args, std::size_t at, double& timeout, std::string& error) {
    // Set first, so that a missing argument leaves the default standing: "until scene 3" has size
    // 1 <= 1 and returns true with 30 s. Surplus arguments are not noticed here; the callers check
    // the count.
    timeout = kDefaultTimeout;
    return args.size() <= at || readTimeout(args[at], timeout, error);
}

std::string sceneNow(const Runtime& rt) {
    return std::to_string(rt.activeSceneIndex()) + " \"" + rt.activeSceneName() + "\"";
}

} // namespace

void addWaitCommands(ScriptCommands& commands) {
    commands.add("wait", "wait S",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     double seconds = 0;
                     if (args.size() != 1 || !readSeconds(args[0], seconds, error)) return nullptr;
                     return std::make_unique<WaitAction>(seconds);
                 });
    commands.add("until scene", "until scene N [T]",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     int scene = 0;
                     double timeout = 0;
                     // The empty check must stay in front, since args[0] is read right after it.
                     if (args.empty() || args.size() > 2 || !readSceneIndex(args[0], scene, error) ||
                         !readOptionalTimeout(args, 1, timeout, error))
                         return nullptr;
                     return std::make_unique<UntilAction>(
                         timeout, [scene](ScriptContext& c) { return c.runtime.activeSceneIndex() == scene; },
                         [scene, timeout](ScriptContext& c) {
                             return "scene " + std::to_string(scene) + " did not come within " +
                                    readableNumber(timeout) + " s; the scene is " + sceneNow(c.runtime);
                         });
                 });
    commands.add("until text", "until text TEXT [T]",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     double timeout = 0;
                     if (args.empty() || args.size() > 2 || !readOptionalTimeout(args, 1, timeout, error)) {
                         // Unquoted words come as separate arguments, so three or more get this
                         // hint. With just two, the second is taken as T and goes to readTimeout.
                         if (args.size() > 2) error = "quote a text with spaces";
                         return nullptr;
                     }
                     // A copy, because the callbacks run on later frames, when the argument list
                     // may be gone.
                     const std::string text = args[0];
                     return std::make_unique<UntilAction>(
                         timeout,
                         [text](ScriptContext& c) {
                             // Looked up on each test, so a missing UI counts as text not shown
                             // and the wait goes on.
                             UiSystem* ui = c.runtime.service<UiSystem>();
                             return ui && textOnScreen(*ui, text);
                         },
                         [text, timeout](ScriptContext& c) {
                             UiSystem* ui = c.runtime.service<UiSystem>();
                             return "the text \"" + text + "\" did not show within " +
                                    readableNumber(timeout) +
                                    " s; on screen: " + (ui ? describeTexts(textsOnScreen(*ui)) : "no UI");
                         });
                 });
}

} // namespace engine
