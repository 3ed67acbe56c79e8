// The kestrune binary: the command line, the profile command, and the game itself.
#include <iostream>

#include "engine/app/application.hpp"
#include "engine/app/content_location.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/store/profile_command.hpp"
#include "engine/store/profile_paths.hpp"
#include "game/scenes/scene_table.hpp"
#include "tools/kestrune/game_services.hpp"
#include "game/shell/profileNotice.hpp"
#include "tools/sim/race_sim.hpp"
#include "tools/sim/racing_lines_command.hpp"

// Runs a subcommand and exits with its code, or builds the application, registers the scenes and
// services on it, and runs it until the game ends.
int main(int argc, char** argv) {
    engine::ParseResult parsed = engine::parseOptions(argc, argv);
    // A negative exit code means carry on; zero ends the process too, as a success.
    if (parsed.exitCode >= 0) return parsed.exitCode;
    const engine::Options& options = parsed.options;
    if (options.subcommand == "profile") {
        std::string path = options.profilePath.empty() ? engine::defaultProfilePath() : options.profilePath;
        return engine::runProfileCommand(options.subcommandArgs, path, std::cout, std::cerr);
    }
    // The profile command has returned by now, so it needs no content folder; the simulator, the
    // racing lines and the game come after the choice.
    if (int code = engine::chooseContentFolder(options, std::cerr); code != 0) return code;
    if (options.subcommand == "sim") return tools::runSim(options.subcommandArgs, std::cout, std::cerr);
    if (options.subcommand == "racing-lines")
        return tools::runRacingLines(options.subcommandArgs, std::cout, std::cerr);
    engine::Application app(options);
    app.runtime().time().fixedDeltaTime = engine::kPhysicsStep;
    game::registerScenes(app.runtime().sceneList());
    game::addProfileNotice(app.runtime(), app.profile());
    // Declared after app so that it is destroyed first: its destructor still unloads scenes
    // through app's runtime.
    game::GameServices services(app);
    return app.run();
}
