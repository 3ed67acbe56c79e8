// The race screen's timing texts, rewritten in place each frame.
#include "game/scenes/race_timing_ui.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "engine/ui/ui_builders.hpp"
#include "game/race/race_clock.hpp"
#include "game/scenes/player_mark.hpp"
#include "game/scenes/race_screen_style.hpp"

namespace game {

namespace {

using engine::AnchorPreset;
using engine::rectAt;

// Rewrites the text only when it differs, so calling it each frame with the same value leaves the
// object untouched. A null text is ignored, which lets callers pass an optional one unchecked. The
// characters are copied, so the view may point into a caller's local buffer.
void setText(engine::Text* t, std::string_view text) {
    if (t && t->text != text) t->text.assign(text);
}

// Without a clock the text keeps whatever it was built with.
class RaceTimeText : public engine::Component {
public:
    RaceClock* clock = nullptr;
    engine::Text* text = nullptr;
    void update() override {
        if (!clock) return;
        char buffer[16];
        setText(text, formatRaceTime(clock->elapsed(), buffer));
    }
};

// The cars in the order they crossed the line, those still racing after them.
class FinishTimeRows : public engine::Component {
public:
    RaceClock* clock = nullptr;
    std::array<engine::Text*, 4> rows{};
    engine::Text* best = nullptr;

    void update() override {
        if (!clock) return;
        // The list is refilled from the clock each frame, so no car pointer is carried over from
        // an earlier one.
        order.clear();
        for (const RaceClock::Car& c : clock->cars()) order.push_back(&c);
        // Two cars still racing compare as equal, and the stable sort then keeps them in the
        // clock's order. With A at 62.1, B racing, C at 60.5 and D racing, the rows read C, A, B,
        // D.
        std::stable_sort(order.begin(), order.end(), [](const RaceClock::Car* a, const RaceClock::Car* b) {
            if (a->finished != b->finished) return a->finished;
            return a->finished && a->finishTime < b->finishTime;
        });
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i]) continue;
            // Only the row's object is switched, not the group this component sits on. Rows beyond
            // the number of cars hide, and cars beyond the last row are not listed.
            rows[i]->object().setActive(i < order.size());
            if (i >= order.size()) continue;
            const RaceClock::Car& c = *order[i];
            // Declared outside the choice below, so a view into it stays valid until the line is
            // built.
            char time[16];
            const std::string_view shown =
                c.finished ? formatRaceTime(c.finishTime, time) : std::string_view("-");
            char line[96];
            const int n = std::snprintf(line, sizeof(line), "%zu. %s  %.*s", i + 1, nameOf(c),
                                        static_cast<int>(shown.size()), shown.data());
            // snprintf returns the length it wanted, not what it wrote: a line of 130 characters
            // is cut to the 95 that fit, and a negative result gives an empty row.
            setText(rows[i], std::string_view(line, n > 0 ? std::min<std::size_t>(n, sizeof(line) - 1) : 0));
            rows[i]->color = c.player ? kPlayerMarkColour : raceStyle::white;
        }
        writeBest();
    }

private:
    static const char* nameOf(const RaceClock::Car& c) { return c.name ? c.name->c_str() : ""; }
    void writeBest() {
        const RaceClock::Car* me = clock->playerCar();
        // Until the player has finished, the line stays empty.
        if (!best || !me || !me->finished) return setText(best, "");
        if (clock->newBest()) return setText(best, "NEW BEST TIME!");
        char time[16];
        char line[48];
        const std::string_view t = formatRaceTime(clock->bestBefore(), time);
        const int n = std::snprintf(line, sizeof(line), "BEST  %.*s", static_cast<int>(t.size()), t.data());
        // A time that fits its 16-byte buffer makes at most 6 + 16 = 22 characters, so the length
        // needs no clamp here.
        setText(best, std::string_view(line, n > 0 ? static_cast<std::size_t>(n) : 0u));
    }
    std::vector<const RaceClock::Car*> order; // reused every frame
};

} // namespace

engine::Object& addRaceTimer(engine::Object& canvas, RaceClock& clock) {
    engine::Panel& box = engine::makePanel(canvas, rectAt(AnchorPreset::Top, {0, -148}, {300, 56}),
                                           raceStyle::shade, "RaceTime");
    box.cornerRadius = 10.0f;
    engine::makeText(box.object(), rectAt(AnchorPreset::Left, {14, 0}, {120, 44}), "TIME", 20, raceStyle::dim,
                     engine::TextAnchor::MiddleLeft, "Label");
    engine::Text& value =
        engine::makeText(box.object(), rectAt(AnchorPreset::Right, {-14, 0}, {160, 44}), "0:00.00", 30,
                         raceStyle::white, engine::TextAnchor::MiddleRight, "Clock");
    value.bold = true;
    auto& rule = box.object().addComponent<RaceTimeText>();
    // The component keeps a bare pointer, so the clock must outlive the box.
    rule.clock = &clock;
    rule.text = &value;
    return box.object();
}

engine::Object& addFinishTimes(engine::Object& panel, RaceClock& clock) {
    engine::UiRect& group =
        engine::makeGroup(panel, rectAt(AnchorPreset::Center, {0, -20}, {460, 150}), "Times");
    auto& rule = group.object().addComponent<FinishTimeRows>();
    rule.clock = &clock;
    for (std::size_t i = 0; i < rule.rows.size(); ++i) {
        // Rows sit at -4, -34, -64 and -94: each is 28 high, which leaves a gap of 2.
        const float y = -4.0f - 30.0f * static_cast<float>(i);
        rule.rows[i] = &engine::makeText(group.object(), rectAt(AnchorPreset::Top, {0, y}, {460, 28}), "", 22,
                                         raceStyle::white, engine::TextAnchor::MiddleLeft,
                                         "Row" + std::to_string(i + 1));
    }
    rule.best = &engine::makeText(group.object(), rectAt(AnchorPreset::Bottom, {0, 0}, {460, 26}), "", 22,
                                  kPlayerMarkColour, engine::TextAnchor::MiddleCenter, "BestTime");
    return group.object();
}

} // namespace game
