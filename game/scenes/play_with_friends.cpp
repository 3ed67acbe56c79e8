// Scene 7 "PlayWithFriends": the lobby's widgets, each button bound to the launchManager operation it is
// named after.
#include "game/scenes/play_with_friends.hpp"

#include <string>

#include "engine/core/runtime.hpp"
#include "engine/core/scene.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/input_field.hpp"
#include "game/garage/car_ownership.hpp"
#include "game/garage/checkScriptForMulti.hpp"
#include "game/online/launchManager.hpp"
#include "game/scenes/car_catalog.hpp"
#include "game/scenes/coin_display.hpp"
#include "game/scenes/menu_screen.hpp"
#include "game/shared/profile_keys.hpp"
#include "game/shared/scene_ids.hpp"
#include "game/shell/AllScreenLoaders.hpp"
#include "game/shell/EscapeBack.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// The stored car, as the race will take it: the first car when none is stored or the index is no car's.
int chosenCar(engine::Scene& scene) {
    // The profile is an optional service: without it the choice falls back to car 0, the same as
    // when nothing is stored.
    const engine::Profile* profile = scene.runtime().service<engine::Profile>();
    const int index = profile && profile->hasKey(keys::playerCar) ? profile->getInt(keys::playerCar) : 0;
    // Valid indexes run from 0 to showroomCarCount - 1. A stored -1, or a value equal to the
    // count, becomes 0, so callers can use the result as an index without checking it again.
    return index >= 0 && index < showroomCarCount ? index : 0;
}

// Reads the catalog from its file on each call. A catalog that fails to load, or is shorter than
// the index, gives a neutral phrase so the lobby still opens. Only the upper end is checked here,
// so the index must not be negative; chosenCar() sees to that.
std::string carName(int index) {
    const CarCatalog catalog = loadCarCatalog(defaultCarCatalogPath());
    if (!catalog.ok || index >= static_cast<int>(catalog.cars.size())) return "your car";
    return catalog.cars[static_cast<std::size_t>(index)].name;
}

// Where the room server is and, when this game hosts it, what friends type; a field for another address.
void addServerRow(engine::Object& canvas, launchManager& lobby) {
    // The click handler outlives this call, so it copies a pointer to the lobby instead of
    // capturing the local parameter.
    launchManager* l = &lobby;
    engine::Text& line = engine::makeText(canvas, rectAt(AnchorPreset::Top, {0, -100}, {1180, 40}), "", 22,
                                          menu::white, engine::TextAnchor::MiddleCenter, "ServerText");
    line.wrap = true;
    // The text starts empty; the lobby keeps this pointer so that it can write the server's
    // details later.
    lobby.serverText = &line;
    engine::Text& state = engine::makeText(canvas, rectAt(AnchorPreset::Center, {-360, 50}, {420, 40}), "", 22,
                                           menu::gold, engine::TextAnchor::MiddleCenter, "connectionText");
    state.bold = true;
    lobby.connectionText = &state;
    engine::makeText(canvas, rectAt(AnchorPreset::Top, {-380, -150}, {260, 50}), "OR A SERVER AT", 20, menu::dim,
                     engine::TextAnchor::MiddleRight, "ServerLabel");
    engine::InputField& address = engine::makeInputField(
        canvas, rectAt(AnchorPreset::Top, {-40, -150}, {400, 50}), "host:port", 22, "ServerAddress");
    address.characterLimit = 64;
    engine::InputField* field = &address;
    // The field is read at the moment of the click, so the handler gets what is typed then, not
    // the empty text present when the screen is built.
    menu::button(canvas, AnchorPreset::Top, {270, -150}, {180, 50}, "USE", "useServerAddress",
                 [l, field] { l->useServerAddress(field->text()); });
}

// Fills the middle row: the name field on the left, the chosen car's card on the right. The lobby
// must already exist, as the widgets are stored in it.
void addNameAndCar(engine::Scene& scene, engine::Object& canvas, launchManager& lobby, AllScreenLoaders& loaders,
                   PlayWithFriendsScreen& s) {
    launchManager* l = &lobby;
    AllScreenLoaders* garage = &loaders;
    engine::makeText(canvas, rectAt(AnchorPreset::Center, {-420, 110}, {200, 50}), "YOUR NAME", 22, menu::dim,
                     engine::TextAnchor::MiddleRight, "NameLabel");
    engine::InputField& name = engine::makeInputField(
        canvas, rectAt(AnchorPreset::Center, {-160, 110}, {300, 56}), "your name", 26, "playerName");
    name.characterLimit = 16;
    // The name is passed on when editing ends, not at each keystroke, so the lobby is not handed
    // half-typed names.
    name.onEndEdit.addListener([l](const std::string& text) { l->SetName(text); });
    lobby.playerName = &name;

    // The car check: the stored car is the one the race takes; owned, it may be changed in the garage,
    // otherwise it is locked until bought there.
    const int index = chosenCar(scene);
    // The name, the button and the two notes are all children of this card, so hiding the card
    // hides them together.
    engine::Panel& car = engine::makePanel(canvas, rectAt(AnchorPreset::Center, {330, 110}, {440, 70}),
                                           menu::card, "AllcarData");
    car.cornerRadius = 12.0f;
    engine::makeText(car.object(), rectAt(AnchorPreset::Left, {14, 0}, {200, 56}), carName(index), 24, menu::white,
                     engine::TextAnchor::MiddleLeft, "CarName");
    engine::Button& change = menu::button(car.object(), AnchorPreset::Right, {-10, 0}, {200, 54}, "CHANGE CAR",
                                          "gotoHome", [garage] { garage->gotoHome(SceneId::Garage); });
    // Sits in the same place as CHANGE CAR, at the card's right edge. The two are alternatives, so
    // the check below needs both of them.
    engine::Text& notOwned = engine::makeText(car.object(), rectAt(AnchorPreset::Right, {-10, 0}, {210, 54}),
                                              "BUY IT IN THE GARAGE", 18, menu::gold,
                                              engine::TextAnchor::MiddleCenter, "buyButton");
    engine::Text& lock = engine::makeText(car.object(), rectAt(AnchorPreset::Left, {160, 0}, {70, 56}), "LOCKED",
                                          16, menu::dim, engine::TextAnchor::MiddleCenter, "Lock");
    auto& check = car.object().addComponent<checkScriptForMulti>();
    check.selectCar = &change.object();
    check.buyButton = &notOwned.object();
    // Only the chosen car has a lock on this screen. It must be filed under the same index as the
    // name shown, or the check would look at another car's entry.
    check.lockOf(index) = &lock.object();
    lobby.AllcarData = &car.object();
    s.carSpot = &car.object();
}

// The id entry: typed digits, the join button labelled by whether there are any, and the way back.
engine::Button& addCustomPanel(engine::Scene& scene, launchManager& lobby, PlayWithFriendsScreen& s) {
    // This overlay has its own canvas, so it is built apart from the main screen and reached
    // through the lobby's pointers.
    launchManager* l = &lobby;
    engine::Panel& card = menu::overlay(scene, "OpenCustomPanel", {620, 420}, 20);
    menu::heading(card.object(), "JOIN A FRIEND'S ROOM", {0, -40}, 34, menu::gold, "Title");
    menu::line(card.object(), "Type the six-digit room id your friend reads to you.", {0, 80}, {560, 40}, 22,
               "Hint");
    engine::InputField& id = engine::makeInputField(card.object(), rectAt(AnchorPreset::Center, {0, 10}, {320, 80}),
                                                    "room id", 44, "RoomIdText");
    id.contentType = engine::ContentType::IntegerNumber;
    // Matches the six digits the hint asks for; a longer room id could not be typed.
    id.characterLimit = 6;
    lobby.RoomIdText = &id;
    engine::Button& enter = menu::button(card.object(), AnchorPreset::Bottom, {-130, 40}, {240, 70}, "Enter ID",
                                         "onClick_JoinRoom", [l] { l->onClick_JoinRoom(); });
    // The lobby keeps the button itself, not only its handler, because its label changes with what
    // has been typed.
    lobby.EnterRoomButton = &enter;
    engine::Button& back = menu::button(card.object(), AnchorPreset::Bottom, {130, 40}, {240, 70}, "BACK",
                                        "closeCustomPanel", [l] { l->closeCustomPanel(); });
    lobby.ExitButtonCustomRoom = &back;
    // Two levels are handed over: the card here, and below it the canvas that holds it. The canvas
    // is the one that starts hidden, so it is the one to switch on to open the panel.
    lobby.joinPanel = &card.object();
    engine::Object& root = menu::rootOf(card.object());
    lobby.OpenCustomPanel = &root;
    s.customPanel = &root;
    // Returned so that the caller can put it in the Escape list beside the main screen's HOME
    // button.
    return back;
}

} // namespace

// Builds the lobby component first and the widgets after it, because each helper stores its texts,
// fields and panels in that component. The overlay comes last, and Escape is set up once both of
// its buttons exist.
PlayWithFriendsScreen buildPlayWithFriends(engine::Scene& scene) {
    PlayWithFriendsScreen s;
    // The time scale belongs to the runtime, not to the scene, so a value left by an earlier
    // scene, such as a paused race, would otherwise carry over into the lobby.
    scene.runtime().time().timeScale = 1.0f;
    engine::Object& logic = scene.createObject("Lobby");
    launchManager& lobby = logic.addComponent<launchManager>();
    s.lobby = &lobby;
    launchManager* l = &lobby;
    // Shares the lobby's object but handles other buttons: CHANGE CAR and CHOOSE TRACK go through
    // it, while HOME goes through the lobby.
    AllScreenLoaders* loaders = &logic.addComponent<AllScreenLoaders>();

    engine::Canvas& canvas = menu::screen(scene, "Canvas");
    engine::Object& root = canvas.object();
    menu::heading(root, "PLAY WITH FRIENDS", {0, -40}, 48, menu::gold, "Title");
    addCoinDisplay(root, rectAt(AnchorPreset::TopRight, {-20, -24}, {240, 64}));
    addServerRow(root, lobby);
    addNameAndCar(scene, root, lobby, *loaders, s);

    // Three buttons 330 wide with centres 360 apart leave a gap of 30 between neighbours. A wider
    // size needs the centres moved too.
    const glm::vec2 big{330, 80};
    menu::button(root, AnchorPreset::Center, {-360, -20}, big, "CONNECT", "ConnectNetwork",
                 [l] { l->ConnectNetwork(); });
    // The figure in this label and in the next is fixed text, so it does not follow a change to
    // the amount made elsewhere.
    menu::button(root, AnchorPreset::Center, {0, -20}, big, "CREATE ROOM  (1000)", "OnClick_CreateRoom",
                 [l] { l->OnClick_CreateRoom(); });
    // This only opens the id panel; the room is joined from that panel's own button.
    menu::button(root, AnchorPreset::Center, {360, -20}, big, "JOIN ROOM  (1000)", "openCustomPanel",
                 [l] { l->openCustomPanel(); });
    menu::button(root, AnchorPreset::Center, {-180, -110}, {300, 64}, "CHOOSE TRACK", "TrackCustomeRoom",
                 [loaders] { loaders->TrackCustomeRoom(); });
    engine::Button& home = menu::button(root, AnchorPreset::Center, {180, -110}, {300, 64}, "HOME", "goToHome",
                                        [l] { l->goToHome(); });

    engine::Panel& box = engine::makePanel(root, rectAt(AnchorPreset::Bottom, {0, 20}, {1180, 180}), menu::shade,
                                           "Feedback");
    box.cornerRadius = 10.0f;
    // The newest line at the bottom: the report grows downwards as the steps come in.
    engine::Text& feedback = engine::makeText(box.object(), rectAt(AnchorPreset::Center, {0, 0}, {1150, 164}), "",
                                              22, menu::white, engine::TextAnchor::LowerLeft, "feedbackText");
    feedback.wrap = true;
    lobby.feedbackText = &feedback;
    // This screen makes no track widgets, so the lobby is told plainly that there are none.
    lobby.trackElements = nullptr;

    engine::Button& back = addCustomPanel(scene, lobby, s);
    EscapeBack& escape = logic.addComponent<EscapeBack>();
    // While the id panel is open both buttons are active, and only this order puts BACK ahead of
    // HOME. While it is closed, BACK is inactive along with its canvas.
    escape.buttons = {&back, &home};
    return s;
}

// Drops the returned pointers; the scene keeps the objects, and the handlers hold the pointers
// they need.
void buildPlayWithFriendsScene(engine::Scene& scene) {
    buildPlayWithFriends(scene);
}

} // namespace game
