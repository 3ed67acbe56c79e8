// The script command that changes the profile: profile set KEY int|float|string VALUE.
#include "engine/app/script_builtins.hpp"
#include "engine/app/script_commands.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"

namespace engine {

void addProfileCommands(ScriptCommands& commands) {
    // As `kestrune profile set` takes it, but on the running game's profile, which the game reads at once.
    commands.add("profile set", "profile set KEY int|float|string VALUE",
                 [](const ScriptArgs& args, std::string& error) -> std::unique_ptr<ScriptAction> {
                     if (args.size() != 3) return nullptr;
                     std::optional<ProfileValue> value = parseValue(args[1], args[2], error);
                     if (!value) return nullptr;
                     return ScriptAction::once(
                         [key = args[0], value = *value](ScriptContext& c) -> std::string {
                             Profile* profile = c.runtime.service<Profile>();
                             if (!profile) return "there is no profile";
                             profile->set(key, value);
                             return "";
                         });
                 });
}

} // namespace engine
