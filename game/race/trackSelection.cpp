// trackSelection: camera placement, browse buttons, and the select click that stores the track index.
#include "game/race/trackSelection.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/shared/profile_keys.hpp"

namespace game {

namespace {
// Keeps the camera in front of the current track and turns a click on the select button into a
// stored track index. The browse methods only move currentTrack; update then places the camera and
// greys out the buttons at either end. Browsing also hides the play button and resets the label,
// so a new track has to be selected before play shows again. The three select methods share store,
// which saves whatever currentTrack is at the time.
constexpr float kCameraRise = 4.0f;
} // namespace

void trackSelection::start() {
    // One click runs all three, in this order.
    if (!forTrack0) return;
    forTrack0->onClick.addListener([this] { selectTrack0(); });
    forTrack0->onClick.addListener([this] { selectTrack1(); });
    forTrack0->onClick.addListener([this] { selectTrack2(); });
}

void trackSelection::update() {
    const auto count = static_cast<std::int32_t>(tracks.size());
    // The index is checked against the list first, so an empty list or an empty slot leaves the
    // camera where it is.
    if (currentTrack >= 0 && currentTrack < count && tracks[currentTrack]) {
        const glm::vec3 at = tracks[currentTrack]->transform.position();
        transform().setPosition(at - glm::vec3(0.0f, 0.0f, 1.0f) * static_cast<float>(reqDistance) +
                                glm::vec3(0.0f, kCameraRise, 0.0f));
    }
    if (prevButton) prevButton->interactable = currentTrack != 0;
    if (nextButton) nextButton->interactable = currentTrack + 1 != count;
}

void trackSelection::setLabel(const char* text, const glm::vec4& colour) {
    if (!forTrack0) return;
    if (engine::Text* label = forTrack0->label()) {
        label->text = text;
        label->color = colour;
    }
}

void trackSelection::ChangeTrackForward() {
    if (currentTrack == static_cast<std::int32_t>(tracks.size()) - 1) return;
    ++currentTrack;
    if (playButton) playButton->setActive(false);
    setLabel("Select", selectColour);
}

void trackSelection::ChangeTrackPrev() {
    if (currentTrack > 0) {
        --currentTrack;
        // Brings back an index that is still past the end after the step: with three tracks, 7
        // drops to 6 and then to 0.
        if (currentTrack > static_cast<std::int32_t>(tracks.size()) - 1) currentTrack = 0;
    }
    if (playButton) playButton->setActive(false);
    setLabel("Select", selectColour);
}

void trackSelection::store(bool logIt) {
    engine::Profile* profile = runtime().service<engine::Profile>();
    if (profile) {
        profile->setInt(keys::DownTown, currentTrack);
        if (logIt) log().info("PlayerPref Value" + std::to_string(profile->getInt(keys::DownTown)));
    }
    setLabel("Selected", selectedColour);
    if (playButton) playButton->setActive(true);
}

void trackSelection::selectTrack0() {
    store(true);
}

void trackSelection::selectTrack1() {
    store(true);
}

void trackSelection::selectTrack2() {
    // All three run on one click and save the same index, so this one stays quiet and the click
    // logs two lines instead of three.
    store(false);
}

} // namespace game
