// CtrPanel: collecting the pages, turning them, and the arrows and title of the page on show.
#include "game/shell/CtrPanel.hpp"

#include "engine/core/runtime.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"

namespace game {

// Makes pages of an object's direct children and turns them one at a time. start() gathers the
// pages and sets arrows and title; after that a click or a key goes through Click_Next() or
// Click_Prev(). Both hide the old page, move the index and show the new one, in that order,
// because showPage() acts on whatever page the index names at that moment.
void CtrPanel::start() {
    textTitle = object().getComponentInChildren<engine::Text>(true);
    if (panelTransform)
        for (engine::Object* child : panelTransform->children()) panels.push_back(child);
    isReady = true;
    showArrowsAndTitle();
}

void CtrPanel::showPage(bool on) {
    if (page >= 0 && page <= lastIndex() && panels[static_cast<std::size_t>(page)])
        panels[static_cast<std::size_t>(page)]->setActive(on);
}

void CtrPanel::showArrowsAndTitle() {
    if (panels.empty()) {
        if (arrowBack) arrowBack->setActive(false);
        if (arrowNext) arrowNext->setActive(false);
        return;
    }
    if (page < lastIndex()) {
        if (arrowBack) arrowBack->setActive(page > 0);
        if (arrowNext) arrowNext->setActive(true);
    } else {
        if (arrowBack) arrowBack->setActive(true);
        if (arrowNext) arrowNext->setActive(false);
    }
    engine::Object* current =
        page >= 0 && page <= lastIndex() ? panels[static_cast<std::size_t>(page)] : nullptr;
    if (textTitle && current) textTitle->text = current->name;
}

void CtrPanel::Click_Next() {
    // Without pages lastIndex() is -1, so page 0 already stops here; with three pages the last
    // turn is from 1 to 2.
    if (page >= lastIndex()) return;
    showPage(false);
    ++page;
    showPage(true);
    showArrowsAndTitle();
}

void CtrPanel::Click_Prev() {
    if (page < 1 || !isReady) return;
    showPage(false);
    --page;
    showPage(true);
    if (textTitle && panels[static_cast<std::size_t>(page)])
        textTitle->text = panels[static_cast<std::size_t>(page)]->name;
    showArrowsAndTitle();
}

void CtrPanel::update() {
    if (panels.empty() || !isReady) return;
    const engine::Input* input = runtime().service<engine::Input>();
    if (!input) return;
    // Left wins when both directions go down in the same frame, so a frame turns one page at most.
    if (input->keyDown(engine::Key::Left) || input->padButtonDown(engine::PadButton::DPadLeft))
        Click_Prev();
    else if (input->keyDown(engine::Key::Right) || input->padButtonDown(engine::PadButton::DPadRight))
        Click_Next();
}

} // namespace game
