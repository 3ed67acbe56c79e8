// Script commands that look without touching: expect text|scene|profile and print texts|scene|profile.
#include <ostream>

#include "engine/app/script_builtins.hpp"
#include "engine/app/script_commands.hpp"
#include "engine/app/script_screen.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/store/profile_list.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

namespace {

// A key never written reads as 0, 0.0 or "", whichever its reader asks for.
bool matchesProfile(const Profile& profile, const std::string& key, const std::string& expected,
                    std::string& shown) {
    std::optional<Profile::Entry> entry = profile.entry(key);
    if (!entry) {
        // Left without quotes, so a missing key can be told from one that stores the text "not
        // set".
        shown = "not set";
        return expected == "0" || expected.empty();
    }
    shown.assign(1, '"').append(escapeListField(entry->value)).append(1, '"');
    // Only the text shown is escaped; the comparison uses the stored value as it is, so a stored
    // "1.0" does not match an expected "1".
    return entry->value == expected;
}

using Check = std::function<std::string(ScriptContext&)>;

// Makes a factory for commands with an exact number of arguments. A wrong count returns null with
// no reason given, and ScriptCommands::make then reports "bad arguments" with the usage. The make
// function is called while the action is built, and the Check it returns runs later, when the
// action is stepped.
ScriptFactory fixedArgs(std::size_t count, std::function<Check(const ScriptArgs&)> make) {
    return [count, make](const ScriptArgs& args, std::string&) -> std::unique_ptr<ScriptAction> {
        if (args.size() != count) return nullptr;
        return ScriptAction::once(make(args));
    };
}

} // namespace

// Commands here have two layers: the outer function checks the arguments and builds an action, the
// inner one runs on a step and looks at the game. The inner lambdas copy what they need, because
// the argument list is a local of ScriptCommands::make and is gone by then. They return an empty
// string for success or the reason for failure, and look once, without waiting for a state to
// arrive.
void addCheckCommands(ScriptCommands& commands) {
    commands.add("expect text", "expect text TEXT",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     if (args.empty()) {
                         error = "expect text needs a text";
                         return nullptr;
                     }
                     // The words are joined with single spaces, so the arguments Best and lap are
                     // looked for as "Best lap".
                     return ScriptAction::once([text = joinWords(args)](ScriptContext& c) -> std::string {
                         UiSystem* ui = c.runtime.service<UiSystem>();
                         // A missing UI fails the check too, and the message then says "no UI"
                         // where it would list the texts on screen.
                         if (ui && textOnScreen(*ui, text)) return "";
                         return "the text \"" + text + "\" is not on screen; on screen: " +
                                (ui ? describeTexts(textsOnScreen(*ui)) : "no UI");
                     });
                 });
    commands.add("expect scene", "expect scene N",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     int scene = 0;
                     // The count is tested first, since args[0] may not exist otherwise. A wrong
                     // count leaves error empty and gets the general "bad arguments", while a bad
                     // index brings its own message.
                     if (args.size() != 1 || !readSceneIndex(args[0], scene, error)) return nullptr;
                     return ScriptAction::once([scene](ScriptContext& c) -> std::string {
                         const Runtime& rt = c.runtime;
                         if (rt.activeSceneIndex() == scene) return "";
                         return "the scene is " + std::to_string(rt.activeSceneIndex()) + " \"" +
                                rt.activeSceneName() + "\", not " + std::to_string(scene);
                     });
                 });
    commands.add("expect profile", "expect profile KEY VALUE",
                 [](const ScriptArgs& args, std::string&) -> std::unique_ptr<ScriptAction> {
                     // The first word is the key and the rest form the value: the arguments name,
                     // Ann and Lee compare key "name" with "Ann Lee".
                     if (args.size() < 2) return nullptr;
                     return ScriptAction::once(
                         [key = args[0], value = joinWords(args, 1)](ScriptContext& c) -> std::string {
                             const Profile* profile = c.runtime.service<Profile>();
                             if (!profile) return "there is no profile";
                             std::string shown;
                             if (matchesProfile(*profile, key, value, shown)) return "";
                             return "profile key \"" + escapeListField(key) + "\" is " + shown + ", not \"" +
                                    escapeListField(value) + "\"";
                         });
                 });
    commands.add("print texts", "print texts", fixedArgs(0, [](const ScriptArgs&) -> Check {
                     return [](ScriptContext& c) -> std::string {
                         UiSystem* ui = c.runtime.service<UiSystem>();
                         // A missing UI is a failure, while a screen with no texts prints nothing
                         // and still succeeds.
                         if (!ui) return "there is no UI";
                         for (const std::string& text : textsOnScreen(*ui))
                             c.out << "text: " << escapeListField(text) << '\n';
                         return "";
                     };
                 }));
    commands.add("print scene", "print scene", fixedArgs(0, [](const ScriptArgs&) -> Check {
                     return [](ScriptContext& c) -> std::string {
                         c.out << "scene: " << c.runtime.activeSceneIndex() << ' '
                               << c.runtime.activeSceneName() << '\n';
                         return "";
                     };
                 }));
    commands.add("print profile", "print profile KEY", fixedArgs(1, [](const ScriptArgs& args) -> Check {
                     return [key = args[0]](ScriptContext& c) -> std::string {
                         const Profile* profile = c.runtime.service<Profile>();
                         if (!profile) return "there is no profile";
                         std::optional<Profile::Entry> entry = profile->entry(key);
                         // As `profile get` prints it: 0 for a key never written.
                         c.out << "profile: " << escapeListField(key) << ' '
                               << (entry ? escapeListField(entry->value) : "0") << '\n';
                         return "";
                     };
                 }));
}

} // namespace engine
