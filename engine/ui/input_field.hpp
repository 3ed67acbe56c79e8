// InputField: one line of editable text with a placeholder, a caret, a length limit and listeners.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/ui/selectable.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class Text;

enum class ContentType {
    Standard,      // any printable text
    IntegerNumber, // digits, with one leading minus sign
    Alphanumeric   // letters and digits
};

// Editing starts when the field gets focus (a press on it, or Tab) and ends with Enter, a press elsewhere
// or Tab away; onEndEdit then hears the text. The UI system feeds typed text and editing keys to the
// focused field; the operations below are the same ones it calls.
class InputField : public Selectable {
public:
    Text* textComponent = nullptr; // shows the text
    Text* placeholder = nullptr;   // shown while the text is empty
    int characterLimit = 0;        // in characters; 0 = no limit
    ContentType contentType = ContentType::Standard;
    glm::vec4 caretColor{1.0f, 1.0f, 1.0f, 1.0f};
    float caretWidth = 2.0f;      // canvas units
    float caretBlinkRate = 0.85f; // blinks per second
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return value; }
    // Replaces the text (cut to the limit); listeners hear it only when it changed.
    void setText(std::string_view text);

    bool isEditing() const { return isFocused(); }
    std::size_t caretPosition() const { return caret; } // byte offset, on a character boundary
    void setCaretPosition(std::size_t bytes);

    // Inserts at the caret what the content type allows, up to the limit; line breaks are dropped.
    void insertText(std::string_view utf8);
    void backspace();
    void deleteForward();
    void moveCaretLeft();
    void moveCaretRight();
    void moveCaretHome() { caret = 0; }
    void moveCaretEnd() { caret = value.size(); }
    // Inserts the clipboard's text; nothing when there is no clipboard (no video subsystem running).
    void paste();
    // Ends editing: gives up the focus, which tells onEndEdit.
    void endEdit();

    void lateUpdate() override { syncChildren(); }
    void draw(UiDrawContext& ctx) override;
    bool isRaycastTarget() const override { return true; }
    void focusGained() override;
    void focusLost() override;

    // Copies the text to the text child and shows or hides the placeholder.
    void syncChildren();

private:
    bool accepts(std::uint32_t codepoint, std::size_t at) const;
    void changed();

    std::string value;
    std::size_t caret = 0;
    double blinkStart = 0.0;
};

} // namespace engine
