// launchManager: the lobby of the online race with friends: connect, create a room with a six-digit id,
// join one by its id; every step is reported on the feedback text, and the room's race scene follows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/net/net_listener.hpp"

namespace engine {
class Button;
class InputField;
class Text;
} // namespace engine

namespace game {

class launchManager : public engine::Component, public engine::net::NetListener {
public:
    std::uint8_t maxPlayerPerRoom = 4; // room size after a failed random join
    bool isConnecting = false;         // the player pressed connect here (a menu's connection creates no room)
    engine::Text* feedbackText = nullptr;
    // Passed to the service when connecting from here. The application's own version, as the menu's
    // connection passes it, so that rooms made from either route take players from both.
    std::string gameVersion;
    engine::InputField* playerName = nullptr;
    engine::Object* OpenCustomPanel = nullptr; // the private-room panel
    engine::InputField* RoomIdText = nullptr;  // the room id as the player types it
    engine::Button* ExitButtonCustomRoom = nullptr;
    engine::Object* joinPanel = nullptr;
    engine::Object* trackElements = nullptr; // no behaviour
    engine::Object* AllcarData = nullptr;    // hidden while the private-room panel is open
    engine::Button* EnterRoomButton = nullptr;
    engine::Text* serverText = nullptr;     // where the room server is, and what friends type to reach it
    engine::Text* connectionText = nullptr; // "CONNECTED", "CONNECTING...", ...

    launchManager();

    // Buttons and fields.
    void ConnectNetwork();
    void OnClick_CreateRoom();
    void onClick_JoinRoom();
    void SetName(const std::string& text);
    void openCustomPanel();
    void closeCustomPanel();
    void CloseJoinPanel();
    void changeScene();
    void goToHome();
    // A room id drawn as the create button draws it: 111111 to 999998.
    std::int32_t CreateId();
    // The room server's address field: switch to the typed host:port.
    void useServerAddress(const std::string& text);

    // Engine hooks.
    void awake() override;
    void onDestroy() override;
    void update() override;

    // The service's callbacks.
    void onConnectedToMaster() override;
    void onCreatedRoom() override;
    void onCreateRoomFailed(engine::net::NetError code, std::string_view message) override;
    void onJoinRoomFailed(engine::net::NetError code, std::string_view message) override;
    void onDisconnected(engine::net::DisconnectCause cause) override;
    void onJoinedRoom() override;
    void OnJoinRandomFailed(std::int16_t returnCode, std::string_view message);

private:
    enum class Fee { None, Create, Join }; // what the room request under way costs once it succeeds
    void append(std::string_view text);
    void chargeFee();
    std::string drawRoomName();
    Fee pendingFee = Fee::None;
    int loggedConnected = -1; // the connection state last written to the log
    std::string serverLine;   // what serverText shows, rebuilt only when the server changes
    std::string lastAddress;
    bool lastHosting = false;
    std::uint64_t idState = 0;    // the room id draw's own generator
};

} // namespace game
