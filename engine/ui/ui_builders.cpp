// Helpers for scene builders: the object trees behind each widget and their default look.
#include "engine/ui/ui_builders.hpp"

#include "engine/core/scene.hpp"

namespace engine {

// Builds widget trees out of plain objects: each maker creates a child object, fixes its rectangle
// through placeRect, adds the components and returns the main one by reference. The composite
// makers stack on the simpler ones, so a button is a panel's object with a second component and a
// text child. Data flows one way, from arguments into component fields; nothing is kept here
// between calls, and the scene's objects hold the result. Raw pointers link widgets to their
// parts, so those parts must outlive the links.
UiRect& placeRect(Object& object, const UiPlacement& rect) {
    UiRect* r = object.getComponent<UiRect>();
    if (!r) r = &object.addComponent<UiRect>();
    applyPlacement(*r, rect);
    return *r;
}

// Adds a UiRect if the object has none, then passes the point on; unlike placeRect it applies no
// placement, so existing anchors and size are left to UiRect's own method.
void placeAtScreenPoint(Object& element, glm::vec2 screenPixels) {
    UiRect* r = element.getComponent<UiRect>();
    if (!r) r = &element.addComponent<UiRect>();
    r->placeAtScreenPoint(screenPixels);
}

// No UiRect is needed here, because layout gives a root canvas the whole screen whatever rectangle
// it carries. Canvases with equal sortOrder keep the order in which they were enabled.
Canvas& makeCanvas(Scene& scene, std::string name, int sortOrder) {
    Object& o = scene.createObject(std::move(name));
    Canvas& c = o.addComponent<Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

UiRect& makeGroup(Object& parent, const UiPlacement& rect, std::string name) {
    Object& o = parent.scene().createObject(std::move(name), &parent);
    return placeRect(o, rect);
}

Panel& makePanel(Object& parent, const UiPlacement& rect, const glm::vec4& colour, std::string name) {
    Object& o = parent.scene().createObject(std::move(name), &parent);
    placeRect(o, rect);
    Panel& p = o.addComponent<Panel>();
    p.color = colour;
    return p;
}

Text& makeText(Object& parent, const UiPlacement& rect, std::string text, int size, const glm::vec4& colour,
               TextAnchor align, std::string name) {
    Object& o = parent.scene().createObject(std::move(name), &parent);
    placeRect(o, rect);
    Text& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.color = colour;
    t.alignment = align;
    return t;
}

// Panel and Button share one object, while the label is a child. A pointer that hits the label
// walks up the parents to the nearest handler, so the child needs no handling of its own.
Button& makeButton(Object& parent, const UiPlacement& rect, std::string label, std::function<void()> onClick,
                   std::string name) {
    Panel& bg = makePanel(parent, rect, uiStyle::buttonColor, std::move(name));
    bg.cornerRadius = uiStyle::cornerRadius;
    Button& b = bg.object().addComponent<Button>();
    Text& t = makeText(bg.object(), stretch(6.0f), std::move(label), uiStyle::labelSize, colors::white,
                       TextAnchor::MiddleCenter, "Text");
    t.bold = true;
    // Calling an empty std::function throws, so the default argument must not be registered as a
    // listener.
    if (onClick) b.onClick.addListener(std::move(onClick));
    return b;
}

// The value goes in through setValue while the slider still has its default range; a caller that
// changes minValue or maxValue does so after this.
Slider& makeSlider(Object& parent, const UiPlacement& rect, float value, std::string name) {
    Object& o = parent.scene().createObject(std::move(name), &parent);
    placeRect(o, rect);
    Slider& s = o.addComponent<Slider>();
    s.setValue(value);
    return s;
}

InputField& makeInputField(Object& parent, const UiPlacement& rect, std::string placeholder, int fontSize,
                           std::string name) {
    Panel& bg = makePanel(parent, rect, uiStyle::fieldColor, std::move(name));
    bg.cornerRadius = uiStyle::cornerRadius * 0.6f;
    InputField& f = bg.object().addComponent<InputField>();
    UiPlacement inner{AnchorPreset::Stretch, glm::vec2(0.0f), glm::vec2(-24.0f, -8.0f)};
    Text& ph = makeText(bg.object(), inner, std::move(placeholder), fontSize, uiStyle::placeholderColor,
                        TextAnchor::MiddleLeft, "Placeholder");
    ph.wrap = false;
    // Created after the placeholder and given the same inner rectangle, so both strings start at
    // the same place.
    Text& t = makeText(bg.object(), inner, "", fontSize, colors::white, TextAnchor::MiddleLeft, "Text");
    t.wrap = false;
    f.placeholder = &ph;
    f.textComponent = &t;
    // Runs last because both child pointers have to be set before the field can bring its children
    // in line with its state.
    f.syncChildren();
    return f;
}

TouchAxisButton& makeTouchAxisButton(Object& parent, const UiPlacement& rect, std::string label,
                                     std::string axis, float value, std::string name) {
    Panel& bg = makePanel(parent, rect, uiStyle::buttonColor, std::move(name));
    bg.cornerRadius = uiStyle::cornerRadius * 2.0f;
    TouchAxisButton& b = bg.object().addComponent<TouchAxisButton>();
    b.axisName = std::move(axis);
    b.axisValue = value;
    Text& t = makeText(bg.object(), stretch(), std::move(label), uiStyle::labelSize + 12, colors::white,
                       TextAnchor::MiddleCenter, "Text");
    t.bold = true;
    return b;
}

// The Toast sits on the holder, which stays active, while setActive switches only the bubble
// beneath it. Hiding the holder instead would disable the component that has to show the bubble
// again.
Toast& makeToast(Object& parent, std::string name) {
    UiRect& holder = makeGroup(parent, rectAt(AnchorPreset::Bottom, {0.0f, 48.0f}, {640.0f, 64.0f}), std::move(name));
    Toast& toast = holder.object().addComponent<Toast>();
    Panel& bubble = makePanel(holder.object(), stretch(), glm::vec4(0.05f, 0.06f, 0.08f, 0.9f), "Bubble");
    bubble.cornerRadius = uiStyle::cornerRadius * 2.0f;
    bubble.raycastTarget = false; // a notice never takes a click meant for what lies under it
    toast.bubble = &bubble.object();
    toast.fade = &bubble.object().addComponent<CanvasGroup>();
    // The panel's own flag covers just the panel; the group's flag is inherited in layout, so the
    // text child lets pointers through as well.
    toast.fade->blocksRaycasts = false;
    toast.message = &makeText(bubble.object(), stretch(12.0f), "", uiStyle::labelSize, colors::white,
                              TextAnchor::MiddleCenter, "Text");
    bubble.object().setActive(false);
    return toast;
}

} // namespace engine
