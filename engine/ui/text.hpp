// Text: a block of text in its rectangle, with size, colour, alignment and weight.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/ui/text_layout.hpp"
#include "engine/ui/ui_behaviour.hpp"

namespace engine {

// Assign the fields freely; the glyph mesh is rebuilt only when text, size, weight, alignment, the
// rectangle's size or the canvas scale changed since the last frame. Hiding text is setEnabled(false).
class Text : public UiBehaviour {
public:
    std::string text;
    int fontSize = 14; // canvas units: the em square's height
    glm::vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool raycastTarget = false; // labels let pointers through to their button

    void draw(UiDrawContext& ctx) override;
    bool isRaycastTarget() const override { return raycastTarget; }

    // The size the text needs in canvas units (unwrapped, or wrapped to maxWidth when it is positive).
    glm::vec2 preferredSize(FontLibrary& fonts, float maxWidth = 0.0f) const;

    // The mesh for a rectangle and scale; rebuilt when anything it depends on changed.
    const TextMesh& mesh(FontLibrary& fonts, const UiRectF& rect, float scale);

private:
    TextMesh cached;
    std::string builtText;
    float builtPixelSize = -1.0f;
    float builtWidth = -1.0f;
    float builtHeight = -1.0f;
    TextAnchor builtAlignment = TextAnchor::UpperLeft;
    bool builtBold = false;
    bool builtWrap = true;
    float builtLineSpacing = 1.0f;
};

} // namespace engine
