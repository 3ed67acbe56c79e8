// UiSystem: lays out every canvas, routes pointers and keys to widgets, and draws the UI each frame.
#pragma once

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/runtime.hpp"
#include "engine/core/screen.hpp"
#include "engine/input/key.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/ui_backend.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_types.hpp"

namespace engine {

class Canvas;
class Input;
class Selectable;
class UiBehaviour;

// Register it as a frame system after the input (it reads this frame's pointers in beginFrame) and after
// the 3D renderer (it draws on top in render). Without a backend it draws nothing, but layout, hit-testing
// and events run the same, so headless runs behave like windowed ones.
class UiSystem : public FrameSystem {
public:
    // Provides itself as the runtime's UiSystem service; canvases register with it as they are enabled,
    // so create it before the first scene loads.
    explicit UiSystem(Runtime& runtime, std::unique_ptr<UiBackend> backend = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    void beginFrame(Runtime&) override; // layout, then pointers and keys
    void render(Runtime&) override;     // layout again (tags moved in lateUpdate), then drawing

    // Lays out every active canvas for the current screen size.
    void layout();
    // The widget that would take a pointer at this point (drawable pixels from the bottom-left): the
    // first pointer handler at or above the topmost raycast target there; null when the topmost target
    // has no handler (a plain panel) or nothing is hit. `blocked` tells whether anything was hit.
    // Lays out first.
    UiBehaviour* raycast(glm::vec2 pixels, bool* blocked = nullptr);
    // Lays out and fills the draw list, as render() does before handing it to the backend.
    void buildDrawList();
    const UiDrawList& drawList() const { return draws; }

    // Keyboard focus; `visible` draws the focus ring (Tab gives it, pointers do not).
    Selectable* focus() const { return focused; }
    void setFocus(Selectable* s, bool visible = false);
    // Moves the focus to the next (or previous) navigable, interactable widget in tree order.
    void moveFocus(bool backwards);
    // Moves the focus to the nearest widget of a menu canvas (Canvas::keyNavigation) in that direction
    // (x right, y up); with nothing focused, to the menu's first widget. False when nothing was there.
    bool moveFocusToward(glm::vec2 direction);
    // True when some key-navigated canvas is on screen (as of the last layout pass).
    bool menuShown() const { return menuOnScreen; }
    // Keys the UI acted on this frame (Enter on a button, Escape ending an edit, an arrow moving the
    // focus), so that the game does not act on them a second time.
    bool keyTaken(Key k) const { return taken[static_cast<std::size_t>(k)]; }

    // The drawable size from the Screen service, or 1280x720 without one.
    Screen screen() const;
    // Pointer positions (drawable pixels from the top-left) to UI pixels (from the bottom-left).
    glm::vec2 toUiPoint(glm::vec2 pointerPixels) const;

    FontLibrary& fonts() { return fontLibrary; }
    bool hasBackend() const { return backend != nullptr; }

    // Called by the widgets themselves.
    void addCanvas(Canvas& c);
    void removeCanvas(Canvas& c);
    void forget(UiBehaviour& b); // drop every reference to a widget that is going away

    // One active object of a layout pass: its rectangle (drawable pixels from the bottom-left), the group
    // opacity and interactivity it inherits.
    struct Node {
        Object* object;
        UiRectF rect;
        float alpha;
        float scale;
        bool interactable;
        bool blocksRaycasts;
        bool menu; // under a canvas with keyNavigation
    };
    // The active UI objects of the last layout pass, in draw order; for tools that read the screen, such
    // as the scripted player. Call layout() first when the tree may have changed since the last frame.
    const std::vector<Node>& laidOut() const { return nodes; }

private:
    struct PointerTrack {
        int id = 0;
        bool used = false;
        bool seen = false;
        UiBehaviour* target = nullptr; // pressed on
        UiBehaviour* hover = nullptr;
    };
    static constexpr int maxPointers = 16;

    void layoutObject(Object& o, const UiRectF& parent, float alpha, float scale, bool interactable,
                      bool blocks, bool root);
    UiBehaviour* raycastNodes(glm::vec2 pixels, bool* blocked) const;
    int firstNodeInSight() const;
    bool inMenu(const Selectable& s) const; // under a key-navigated canvas, as of the last layout
    void fillDrawList();
    void routePointers(Input& input);
    void routeKeys(Input& input);
    bool routeMenuKeys(Input& input);
    bool repeating(Input& input, Key k);
    PointerTrack* trackFor(int id);
    void releaseTrack(PointerTrack& t, glm::vec2 position, bool over);
    void drawFocusRing(const Node& n);

    Runtime& rt;
    std::unique_ptr<UiBackend> backend;
    FontLibrary fontLibrary;
    std::vector<Canvas*> canvases;
    std::vector<Canvas*> sorted; // scratch: root canvases in draw order
    std::vector<Node> nodes;     // draw order; raycasts walk it backwards
    UiDrawList draws;
    PointerTrack tracks[maxPointers];
    Selectable* focused = nullptr;
    const Scene* lastScene = nullptr;
    bool layingOutMenu = false; // the canvas being laid out is the menu that navigates by keys
    bool menuOnScreen = false;
    bool menuLeftRight = true; // the menu also moves the focus with Left and Right
    std::bitset<KeyCount> taken;
    struct KeyRepeat {
        Key key = Key::None;
        double next = 0.0;
    };
    KeyRepeat repeats[KeyCount];
};

} // namespace engine
