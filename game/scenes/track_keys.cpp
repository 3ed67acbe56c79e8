// The track selection's arrow keys.
#include "game/scenes/track_keys.hpp"

#include "engine/core/object.hpp"
#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/button.hpp"
#include "game/race/trackSelection.hpp"

namespace game {

namespace {

// Each update turns left and right into direct calls on the selection, so listeners added to the
// buttons' onClick do not run for a key press.
class TrackKeys : public engine::Component {
public:
    // Not owned; null until addTrackKeys sets it just after adding the component, and update does
    // nothing until then.
    trackSelection* selection = nullptr;
    void update() override {
        const auto* input = runtime().service<engine::Input>();
        if (!input || !selection) return;
        if (input->keyDown(engine::Key::Left) && usable(selection->prevButton)) selection->ChangeTrackPrev();
        if (input->keyDown(engine::Key::Right) && usable(selection->nextButton))
            selection->ChangeTrackForward();
    }

private:
    // A missing button counts as unusable, so its key does nothing.
    static bool usable(const engine::Button* b) { return b && b->isActiveAndEnabled() && b->interactable; }
};

} // namespace

void addTrackKeys(engine::Object& canvas, trackSelection& selection) {
    canvas.addComponent<TrackKeys>().selection = &selection;
}

} // namespace game
