// raceMonitor: the race scene's director: grid, countdown, track switch, AI wake-up, finish, rewards,
// restart.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/template_registry.hpp"
#include "engine/net/net_listener.hpp"
#include "game/shared/ai_names.hpp"
#include "game/shared/game_mode.hpp"
#include "game/shared/profile_int_reader.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/race_flags.hpp"
#include "game/vehicle/race_view.hpp"

namespace engine {
class Text;
class Toast;
class Transform;
} // namespace engine

namespace game {

class CarDriver;
class checkpointManager;
class displayLeaderboard;
class Drive;
class RoomRace;
class VideoAdsFront;
enum class GameMode : std::int32_t;

// In an online room (game mode 0 with a connection) the cars are networked copies and the race starts when
// the master client presses start; the online half lives in raceMonitor_online.cpp.
class raceMonitor : public RaceView, public engine::net::NetListener {
public:
    // Shared across scenes: true from the end of the countdown until the finish; read by every controller.
    static inline bool& racing = raceFlags.racing;
    static inline std::int32_t& totallaps = raceFlags.totallaps;

    // Finish flag of one actor number of an online room.
    struct playerData {
        bool isDead = false;
    };

    // The 26 display names of computer cars (one of them twice, so two cars may share a name).
    static constexpr const std::array<const char*, 26>& aiDisplayNames = kAiDisplayNames;

    // Fields in the order the race scene sets them; those marked "scene data" drive no behaviour here.
    std::vector<engine::Object*> countDownItems;        // shown one at a time
    engine::Object* gameoverPanel = nullptr;            // the result panel
    engine::Object* hud = nullptr;                      // scene data
    std::vector<checkpointManager*> carCpm;             // scene data
    std::vector<engine::ObjectTemplate> cartemplates;   // showroom order: index = "playerCar"
    std::vector<engine::Object*> tracks;                // entries 0 and 1 switched by the track index
    engine::Object* aicar = nullptr;                    // scene data
    std::int32_t a = 5000;                              // quick-race reward for first place
    std::int32_t b = 1000;                              // scene data
    engine::Object* startRaceButton = nullptr;          // online start
    engine::Object* RestartButtonOfGamePanel = nullptr; // scene data
    engine::Object* restartButtonOfPauseMenu = nullptr; // scene data
    std::vector<engine::Transform*> spawnPos; // grid slots; slot i is the online slot of actor i + 1
    engine::Object* firstText = nullptr;
    engine::Object* secondText = nullptr;
    engine::Object* thirdText = nullptr;
    engine::Object* cashfirst = nullptr;
    engine::Object* cashSecond = nullptr;
    engine::Object* cashthird = nullptr;
    engine::Object* cashFourth = nullptr;
    engine::Object* fourthText = nullptr;
    // The scene's on-screen driving controls, which the player controller shows, hides and arms per scheme.
    engine::Object* left = nullptr;
    engine::Object* right = nullptr;
    engine::Object* accel = nullptr;
    engine::Object* brake = nullptr;
    engine::Object* handBrake = nullptr;
    engine::Object* rightForAuto = nullptr;
    std::vector<playerData> playerdata;                          // indexed by actor number
    bool givereward = true;                                      // quick-race reward still to be paid
    bool shownads = true;                                        // post-race video still to be asked for
    std::int32_t track1 = 0, track2 = 0, track3 = 0, track4 = 0; // scene data
    std::int32_t apnaTrack = 0;                                  // track index received through "SelectTrack"
    engine::Text* totalCheckPoints = nullptr;                    // the checkpoint counter text
    std::string OwnerUserID;                                     // scene data
    checkpointManager* cpManager = nullptr;                      // the player's counter
    displayLeaderboard* display = nullptr;                       // scene data
    Drive* drive = nullptr;                                      // scene data
    engine::Object* car = nullptr;                               // scene data
    // pCar, the player's car (root object) on this device, is the RaceView's.
    engine::Object* trk1 = nullptr; // scene data
    engine::Object* trk2 = nullptr;
    engine::Object* trk3 = nullptr;
    std::int32_t playerCar = 0;             // index of the player's car template
    engine::Object* controlPanel = nullptr; // the control-scheme panel
    engine::Object* waitingText = nullptr;  // online guests' notice until the race starts
    bool isFocus = false;                   // scene data
    std::int32_t checklap = 0;              // scene data
    engine::Object* PauseMenu = nullptr;    // scene data: the pause itself is pauseGame's
    engine::Object* PauseMenuButton = nullptr;
    engine::Object* customPanel = nullptr; // the online master's room panel
    engine::Text* RoomIdText = nullptr;
    engine::Object* NotReadyPanel = nullptr;   // the claim video is not ready
    engine::Object* AICar = nullptr;           // the AI car created last online
    std::vector<engine::Object*> checkPoints1; // checkpoint lists of online tracks 0, 1 and 2
    std::vector<engine::Object*> checkPoints2;
    std::vector<engine::Object*> checkPoints3;
    // Online extras of the scene: the notice a shared room id raises, the store page the invitation names.
    engine::Toast* shareNotice = nullptr;
    std::string storePage;

    raceMonitor();
    ~raceMonitor() override;

    void start() override;
    void update() override;
    void onDestroy() override;

    void StartGame();
    void SelectTrack(std::int32_t konsa);
    engine::Routine playCountdown();
    engine::Routine Ads();

    // Buttons of the result and pause panels.
    void restartLevel();
    void RestartGame();
    void ShowClaimAd();
    void CloseNotReadyPanel();

    // Online: the start button, the room panel's share, and the service's callbacks.
    void BeginGame();
    void ShareText();
    engine::Routine ShareTextInAndroid();
    void OnPlayerLeftRoom(const engine::net::NetPlayer& otherPlayer);
    void OnDisconnected(engine::net::DisconnectCause cause);
    void onPlayerLeftRoom(const engine::net::NetPlayer& p) override { OnPlayerLeftRoom(p); }
    void onDisconnected(engine::net::DisconnectCause cause) override { OnDisconnected(cause); }
    // The entry of `playerdata` for an actor number, grown as far as needed; null for numbers below 1.
    playerData* playerEntry(int actorNumber);

    // The online finish as the cars see it (RaceView).
    int lapOf(const engine::Object& car) const override;
    int placeOf(const engine::Object& car) override;
    bool placeSettled(const engine::Object& car) override;
    void showOnlineFinish(int place) override;
    void markFinished(int actorNumber) override;
    void showCheckpointCounter(const engine::Object& car) override;
    // Seconds of this client's race clock: from the end of its countdown; 0 before.
    float raceTime() const;

private:
    void placeCars();
    void setUpDuties(GameMode mode);
    void raceDuties(GameMode mode);
    void wakeComputerDrivers();
    void limitArrowSteering();
    void quickRaceFinish();
    void rankAsItStandsNow();
    void payPlace();
    void writeCheckpointCounter();
    // Online.
    bool onlineRoom() const;
    void placeOnlineCar();
    void onlineDuties();
    void forgetCarsThatWent();
    void writeCounter(const checkpointManager& counter, engine::Text& text);
    VideoAdsFront* adManager(const char* what); // the scene's, or null with a log line

    // The wake-up sweep's cars (in the search's order) and their drivers, kept across frames.
    struct CarDrivers {
        engine::Object* body;
        engine::Object* root;
        std::size_t components; // the root's, when its drivers were looked up
        CarDriver* computer;
        const CarDriver* player;
    };
    std::vector<engine::Object*> carBodies;
    std::vector<CarDrivers> carDrivers;
    engine::LogThrottle finishLine;         // "Working", at most once a second
    float ownSteerAngle = -1.0f;            // the player's car's own full lock while the arrow limit holds
    bool directing = false;                 // the scene gave it a grid to race on
    bool countingDown = false;              // the countdown has started: a second start call changes nothing
    double raceStartedAt = -1.0;            // game clock at the end of the countdown
    std::unique_ptr<RoomRace> room;         // the online race's state, in a room only
    // Profile numbers asked every frame.
    GameModeReader modeReader;
    ProfileIntReader trackReader{keys::DownTown};
    ProfileIntReader controlsReader{keys::Controls};
};

} // namespace game
