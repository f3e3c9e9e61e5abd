// The one-line text entry.
#include "gui/Glm_Widget_Input.h"

#include <cmath>

#include "platform/Clipboard.h"
#include "render/glFont.h"

namespace {

// Longest text a paste inserts: the longest field the menus edit is 1,024 bytes.
constexpr size_t paste_limit = 1024;

} // namespace

void Glm_Widget_Input::start(const std::string& initial_text)
{
    // cursor_x stays 0 until the next draw, because dirty makes draw measure it.
    text = initial_text;
    cursor = static_cast<int>(text.size());
    cursor_x = 0;
    dirty = 1;
    set_visible(true);
    // At phase 0 the sine is 0, so the cursor starts midway between the pulse's two colours.
    cursor_pulse.phase = 0.0f;
}

void Glm_Widget_Input::update() { cursor_pulse.update(); }

void Glm_Widget_Input::paste_clipboard()
{
    // An injected clipboard function takes precedence; otherwise the platform clipboard is read,
    // limited to paste_limit bytes.
    const std::string pasted = clipboard ? clipboard() : platform::clipboard_text(paste_limit);
    // An empty paste changes nothing and leaves dirty as it was.
    if (pasted.empty())
        return;
    text.insert(static_cast<size_t>(cursor), pasted);
    cursor += static_cast<int>(pasted.size());
    dirty = 1;
}

void Glm_Widget_Input::handle_event(SDL_Event& event)
{
    if (!visible)
        return;
    // Key-ups are consumed so they do not reach widgets behind the entry.
    if (event.type == SDL_KEYUP) {
        event.type = 0;
        return;
    }
    if (event.type != SDL_KEYDOWN)
        return;
    const SDLKey sym = event.key.keysym.sym;
    const int mod = event.key.keysym.mod;
    // Ctrl and Shift+Insert key-downs return before the event is consumed and before dirty is set,
    // so they pass on to other handlers.
    if (mod & KMOD_CTRL) {
        if (sym == SDLK_v)
            paste_clipboard();
        return;
    }
    if ((mod & KMOD_SHIFT) && sym == SDLK_INSERT) {
        paste_clipboard();
        return;
    }
    // The length is taken before any edit; the cursor stays within 0 to length.
    const int length = static_cast<int>(text.size());
    switch (sym) {
    case SDLK_RIGHT:
        if (cursor < length)
            ++cursor;
        break;
    case SDLK_LEFT:
        if (cursor > 0)
            --cursor;
        break;
    case SDLK_HOME: cursor = 0; break;
    case SDLK_END: cursor = length; break;
    case SDLK_BACKSPACE:
        if (cursor > 0) {
            // This removes the byte before the cursor. A multi-byte character would lose only its
            // last byte.
            text.erase(static_cast<size_t>(cursor - 1), 1);
            --cursor;
        }
        break;
    case SDLK_DELETE:
        if (cursor < length)
            text.erase(static_cast<size_t>(cursor), 1);
        break;
    case SDLK_RETURN:
        // The entry is hidden before the callback, so a callback that calls start shows it again.
        set_visible(false);
        if (on_enter)
            on_enter(text);
        break;
    case SDLK_ESCAPE: set_visible(false); break;
    default: {
        const unsigned code = event.key.keysym.unicode;
        // Only codes 32 to 255 insert a byte. Other keys insert nothing but are still consumed.
        if (code >= 32 && code <= 255) {
            text.insert(static_cast<size_t>(cursor), 1, static_cast<char>(code));
            ++cursor;
        }
        break;
    }
    }
    dirty = 1;
    event.type = 0;
}

void Glm_Widget_Input::draw(glFont& font, float alpha)
{
    // Below 0.05 alpha nothing is drawn and a pending measurement waits.
    if (alpha < 0.05f)
        return;
    const int line_height = font.line_height();
    if (dirty) {
        // With a 16-pixel line the pad is 5, so h is 21 and w is the text width plus 5.
        const int pad = static_cast<int>(std::ceil(0.3 * line_height));
        h = static_cast<float>(line_height + pad);
        w = static_cast<float>(font.text_width(text) + pad);
        cursor_x = font.text_width(text.substr(0, static_cast<size_t>(cursor)));
        dirty = 0;
    }
    gfx->texturing(true);
    gfx->print(font, static_cast<int>(x), static_cast<int>(y), text);
    gfx->texturing(false);
    const Glm_Color& c = cursor_pulse.current;
    gfx->color(c.r, c.g, c.b, c.a * alpha);
    const float left = x + static_cast<float>(cursor_x);
    // The cursor is a 2-pixel bar one line tall at the width of the text before the cursor.
    draw_rect(*gfx, Gui_Primitive::quads, left, y, left + 2.0f, y + static_cast<float>(line_height));
    gfx->texturing(true);
}
