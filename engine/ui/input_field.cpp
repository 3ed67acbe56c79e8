// InputField: text editing, validation, the limit, clipboard paste, and the caret's drawing.
#include "engine/ui/input_field.hpp"

#include <SDL.h>

#include <cmath>

#include "engine/core/runtime.hpp"
#include "engine/ui/font.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_draw_list.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/ui/utf8.hpp"

namespace engine {

namespace {
// Keeps one UTF-8 string and a caret that is a byte offset into it. Typed and pasted text goes
// through insertText, which filters each character with accepts, while setText replaces the whole
// string. Edits that alter the string end in changed(), which restarts the blink, updates the
// child Text and the placeholder, then tells onValueChanged. Focus frames a session: focusGained
// puts the caret at the end, focusLost raises onEndEdit, and draw shows the caret only in between.
bool isDigit(std::uint32_t c) {
    return c >= '0' && c <= '9';
}
// Accented Latin letters from 0xC0 to 0x24F count too, except the multiplication and division
// signs at 0xD7 and 0xF7.
bool isLetter(std::uint32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}
} // namespace

bool InputField::accepts(std::uint32_t c, std::size_t at) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
    case ContentType::Standard:
        return true;
    case ContentType::IntegerNumber:
        // No digit may go in front of an existing minus sign, so "-5" cannot become "3-5".
        if (isDigit(c)) return !(at == 0 && !value.empty() && value[0] == '-');
        return c == '-' && at == 0 && (value.empty() || value[0] != '-');
    case ContentType::Alphanumeric:
        return isDigit(c) || isLetter(c);
    }
    return false;
}

void InputField::setText(std::string_view text) {
    std::string next;
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        utf8::decode(text, i);
        // The limit counts code points, not bytes, and cuts before a character, so no sequence is
        // split.
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        next.append(text.substr(start, i - start));
        ++count;
    }
    if (next == value) return;
    value = std::move(next);
    caret = value.size(); // text set from outside: carry on typing at its end
    changed();
}

void InputField::setCaretPosition(std::size_t bytes) {
    caret = std::min(bytes, value.size());
    // Continuation bytes have the form 10xxxxxx. Stepping back over them turns offset 1 inside a
    // two-byte character into 0; the end of the text is left as it is.
    while (caret > 0 && caret < value.size() && (static_cast<unsigned char>(value[caret]) & 0xC0) == 0x80)
        --caret;
}

void InputField::insertText(std::string_view utf8Text) {
    std::size_t count = utf8::length(value);
    bool any = false;
    for (std::size_t i = 0; i < utf8Text.size();) {
        std::size_t start = i;
        std::uint32_t cp = utf8::decode(utf8Text, i);
        if (characterLimit > 0 && count >= static_cast<std::size_t>(characterLimit)) break;
        // A refused character is skipped without using up the limit. Each check sees the text as
        // edited so far, so "--5" typed into an empty integer field leaves "-5".
        if (cp == 0xFFFD || !accepts(cp, caret)) continue;
        value.insert(caret, utf8Text.substr(start, i - start));
        caret += i - start;
        ++count;
        any = true;
    }
    if (any) changed();
}

void InputField::backspace() {
    if (caret == 0) return;
    std::size_t from = utf8::previous(value, caret);
    value.erase(from, caret - from);
    caret = from;
    changed();
}

void InputField::deleteForward() {
    if (caret >= value.size()) return;
    std::size_t to = utf8::next(value, caret);
    value.erase(caret, to - caret);
    changed();
}

void InputField::moveCaretLeft() {
    caret = utf8::previous(value, caret);
}

void InputField::moveCaretRight() {
    caret = utf8::next(value, caret);
}

void InputField::paste() {
    // SDL's clipboard needs its video subsystem; headless runs and tests have none.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return;
    char* clip = SDL_GetClipboardText();
    if (!clip) return;
    std::string text(clip);
    // SDL allocated the string, so SDL must free it; the copy above outlives it.
    SDL_free(clip);
    insertText(text);
}

void InputField::endEdit() {
    if (!isFocused()) return;
    // When the UI system holds this field as its focus, the change goes through it so that its
    // record is cleared too. Otherwise the field drops its own flag, which still reaches
    // focusLost().
    if (auto* ui = runtime().service<UiSystem>(); ui && ui->focus() == this)
        ui->setFocus(nullptr);
    else
        setFocused(false, false);
}

void InputField::focusGained() {
    caret = value.size();
    blinkStart = runtime().time().unscaledTime;
}

void InputField::focusLost() {
    onEndEdit.invoke(value);
}

void InputField::changed() {
    blinkStart = runtime().time().unscaledTime;
    // The children are updated before listeners run, so a listener already finds the new text in
    // them.
    syncChildren();
    onValueChanged.invoke(value);
}

void InputField::syncChildren() {
    if (textComponent && textComponent->text != value) textComponent->text = value;
    if (placeholder) placeholder->setEnabled(value.empty());
}

void InputField::draw(UiDrawContext& ctx) {
    if (!isEditing() || !textComponent || !textComponent->isActiveAndEnabled()) return;
    // The caret shows for the first half of each cycle: at 0.85 blinks per second it is on for
    // about 0.59 s, then off as long.
    double phase = (ctx.time - blinkStart) * caretBlinkRate;
    if (caretBlinkRate > 0.0f && phase - std::floor(phase) >= 0.5) return;
    const UiRectF& tr = textComponent->rect();
    const TextMesh& m = textComponent->mesh(ctx.fonts, tr, ctx.scale);
    float x = 0.0f, baseline = tr.height * 0.5f;
    float height = static_cast<float>(textComponent->fontSize) * ctx.scale;
    if (m.atlas) {
        baseline = m.carets.empty() ? tr.height - m.ascent : m.carets.back().baseline;
        x = m.carets.empty() ? 0.0f : m.carets.back().x;
        // Stops come in byte order and the first match wins. Where a long word is split, one
        // line's end and the next line's start share a byte, and the caret stands at the end of
        // the upper line.
        for (const CaretStop& s : m.carets)
            if (s.byte >= caret) {
                x = s.x;
                baseline = s.baseline;
                break;
            }
    }
    float descent = height * 0.22f;
    glm::vec4 c = clampColor(caretColor);
    c.a *= ctx.alpha;
    ctx.list.addRect(
        {std::round(tr.x + x), std::round(tr.y + baseline - descent), caretWidth * ctx.scale, height}, c);
}

} // namespace engine
