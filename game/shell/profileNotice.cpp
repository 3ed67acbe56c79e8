// A banner kept across scene loads, so the player learns on every screen that progress will not be kept.
#include "game/shell/profileNotice.hpp"

#include "engine/core/runtime.hpp"
#include "engine/store/profile.hpp"
#include "engine/ui/ui_builders.hpp"

namespace game {

engine::Object* addProfileNotice(engine::Runtime& runtime, const engine::Profile& profile) {
    if (profile.isPersistent()) return nullptr;
    std::string message = profile.statusMessage();
    if (message.empty()) message = "Profile could not be saved: running on a temporary profile";
    // Above every scene's own canvases, and never in the way of a tap.
    engine::Canvas& canvas = engine::makeCanvas(runtime.keptScene(), "ProfileNotice", 1000);
    engine::Object& root = canvas.object();
    engine::Panel& band =
        engine::makePanel(root, engine::rectAt(engine::AnchorPreset::Top, {0, -4}, {760, 34}),
                          {0.55f, 0.1f, 0.05f, 0.85f}, "ProfileNoticeBand");
    band.raycastTarget = false;
    engine::makeText(band.object(), engine::stretch(4.0f), message, 18, {1, 1, 1, 1},
                     engine::TextAnchor::MiddleCenter, "ProfileNoticeText");
    return &root;
}

} // namespace game
