// The keys of the settings file (content/settings.json, overridden by settings.json beside the profile),
// each with the check its value must pass.
#pragma once

#include <array>
#include <string_view>

#include "engine/app/settings.hpp"

namespace game::settings {

inline constexpr std::string_view versionFile = "versionFile";     // the published version label, plain text
inline constexpr std::string_view storePage = "storePage";         // the game's page in the app store
inline constexpr std::string_view developerPage = "developerPage"; // the maker's page in the app store
inline constexpr std::string_view facebookPage = "facebookPage";   // the maker's page on the social network
inline constexpr std::string_view youtubePage = "youtubePage";     // a video-site search for the maker
// the video-ad service's game ids: on Android, and on every other platform
inline constexpr std::string_view videoAdsAndroidGameId = "videoAdsAndroidGameId";
inline constexpr std::string_view videoAdsGameId = "videoAdsGameId";
inline constexpr std::string_view interstitialAdUnit = "interstitialAdUnit"; // the second ad service's units
inline constexpr std::string_view rewardedAdUnit = "rewardedAdUnit";
inline constexpr std::string_view roomServer = "roomServer"; // host:port of kestrune-server; empty: host rooms here
inline constexpr std::string_view reachabilityProbe =
    "reachabilityProbe"; // host:port the network check dials
inline constexpr std::string_view roomHost = "roomHost"; // address:port this game hosts rooms on, without roomServer

inline constexpr std::array<engine::SettingRule, 12> schema = {{
    {versionFile, engine::SettingKind::WebAddress},
    {storePage, engine::SettingKind::WebAddress},
    {developerPage, engine::SettingKind::WebAddress},
    {facebookPage, engine::SettingKind::WebAddress},
    {youtubePage, engine::SettingKind::WebAddress},
    {videoAdsGameId, engine::SettingKind::Id},
    {videoAdsAndroidGameId, engine::SettingKind::Id},
    {interstitialAdUnit, engine::SettingKind::Id},
    {rewardedAdUnit, engine::SettingKind::Id},
    {roomServer, engine::SettingKind::Endpoint},
    {reachabilityProbe, engine::SettingKind::Endpoint},
    {roomHost, engine::SettingKind::Endpoint},
}};

} // namespace game::settings
