// GameServices: settings from content/settings.json and the user's file, then the run's systems.
#include "tools/kestrune/game_services.hpp"

#include <memory>

#include "engine/ads/house_ads.hpp"
#include "engine/app/application.hpp"
#include "engine/core/content_folder.hpp"
#include "engine/core/template_registry.hpp"
#include "engine/net/net_module.hpp"
#include "engine/store/profile.hpp"
#include "engine/store/profile_paths.hpp"
#include "engine/web/web_services.hpp"
#include "game/ads/ad_placements.hpp"
#include "game/ads/house_promos.hpp"
#include "game/shared/setting_keys.hpp"
#include "game/shell/FocusPause.hpp"
#include "game/shell/gameOptions.hpp"
#include "server/host/embedded_room_server.hpp"
#include "tools/kestrune/autopilot.hpp"

namespace game {

namespace {

engine::ReachabilitySettings probeSettings(const engine::Settings& s) {
    engine::ReachabilitySettings probe;
    const engine::Endpoint at = engine::parseEndpoint(s.get(settings::reachabilityProbe));
    if (at.ok) {
        probe.host = at.host;
        probe.port = at.port;
    }
    return probe;
}

// The desktop's ad services on the house-ad card, over the probe's network. The ids they are initialised
// with are the settings' own, read by the ad components.
void addHouseAds(engine::Application& app, const engine::NetworkStatus& network) {
    auto& house =
        app.addSystem(std::make_unique<engine::HouseAds>(app.runtime(), network, engine::HouseAdTiming{}));
    using ads::Placement;
    house.videoAds().addPlacement(std::string(ads::placementName(Placement::Interstitial)),
                                  engine::CardKind::Skippable);
    for (Placement p : {Placement::Rewarded, Placement::CareerClaim, Placement::RaceClaim})
        house.videoAds().addPlacement(std::string(ads::placementName(p)), engine::CardKind::Rewarded);
    house.setPromos(ads::housePromos());
}

} // namespace

GameServices::GameServices(engine::Application& application) : app(application) {
    engine::Runtime& rt = app.runtime();
    const std::string profilePath =
        app.options().profilePath.empty() ? engine::defaultProfilePath() : app.options().profilePath;
    loaded = engine::loadSettings(settings::schema, engine::contentFile("settings.json"),
                                  engine::userSettingsPath(profilePath), rt.log());
    rt.provide<engine::Settings>(&loaded);
    const engine::ReachabilitySettings probe = probeSettings(loaded);
    app.setSystemsHook([probe](engine::Application& a, bool windowed) {
        auto& web = a.addSystem(std::make_unique<engine::WebServices>(a.runtime(), probe, !windowed));
        addHouseAds(a, web.network());
        applyOptions(a.runtime(), readOptions(&a.profile(), &a.runtime().log()));
    });
    addFocusPause(rt);
    addGameScriptCommands(app.scriptCommands());
    addOnlinePlay();
}

// The room server address of the settings, or none: then the lobby hosts rooms inside this game. Networked
// copies are built from the templates of the scene they appear in (the cars under their showroom keys).
void GameServices::addOnlinePlay() {
    engine::Runtime& rt = app.runtime();
    kestrune::server::EmbeddedServerSettings host;
    if (const engine::Endpoint at = engine::parseEndpoint(loaded.get(settings::roomHost)); at.ok) {
        host.bind = at.host;
        host.port = static_cast<std::uint16_t>(at.port);
    }
    roomServer = std::make_unique<kestrune::server::EmbeddedRoomServer>(rt, host);
    rt.addFrameSystem(*roomServer);
    rt.provide<engine::net::RoomHosting>(roomServer.get());
    engine::net::NetClientSettings client;
    const engine::Endpoint at = engine::parseEndpoint(loaded.get(settings::roomServer));
    client.serverAddress = at.ok ? at.host + ":" + std::to_string(at.port) : std::string();
    net = std::make_unique<engine::net::NetModule>(rt, client);
    net->client().setTemplateFactory([](std::string_view name, engine::Scene& scene) -> engine::Object* {
        engine::TemplateRegistry& registry = engine::templates(scene);
        return registry.has(name) ? registry.instantiate(name, scene) : nullptr;
    });
}

GameServices::~GameServices() {
    engine::Runtime& rt = app.runtime();
    // The scenes' listeners and networked copies go before the client they talk to.
    rt.unloadScenes();
    net.reset();
    if (roomServer) {
        rt.provide<engine::net::RoomHosting>(nullptr);
        rt.removeFrameSystem(*roomServer);
        roomServer.reset();
    }
    rt.provide<engine::Settings>(nullptr);
}

} // namespace game
