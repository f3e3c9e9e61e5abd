// The console object and the loading-screen frame.
#include "gui/Glm_Console.h"

#include <algorithm>
#include <iostream>

#include <GL/gl.h>
#include <SDL.h>

#include "base/Log.h"
#include "render/glFont.h"

namespace {

// Lines hold at most this many characters.
constexpr size_t line_limit = 256;

} // namespace

Glm_Console::~Glm_Console()
{
    // Streams are handed back only while a capture is active, so a console that never captured
    // leaves std::cout and std::cerr alone.
    if (capturing)
        release_streams();
}

// Resets the console's geometry and state and adds an empty line for text to be appended to.
void Glm_Console::set_layout(int frame_width, int frame_height, glFont* new_font)
{
    alpha = 1.0f;
    font = new_font;
    width = frame_width;
    height = frame_height;
    margin_x = margin_y = 20;
    frame.x = 20.0f;
    frame.y = 20.0f;
    frame.w = static_cast<float>(width);
    frame.h = static_cast<float>(height);
    frame.radius = 10.0f;
    frame.segments = 10;
    frame.animate_size = 0;
    frame.shown_w = frame.w;
    frame.shown_h = frame.h;
    frame.colour = frame.target = frame.base_colour;
    frame.visible = 1;
    capturing = 0;
    max_lines = 256;
    lines.push_back("");
    line_is_error.push_back(0);
}

void Glm_Console::capture_cout()
{
    // rdbuf returns the buffer it replaces, which is kept for the release; clear() drops any error
    // state left on the stream.
    saved_out = std::cout.rdbuf(out_capture.rdbuf());
    std::cout.clear();
    capturing = 1;
}

void Glm_Console::capture_cerr()
{
    saved_err = std::cerr.rdbuf(err_capture.rdbuf());
    std::cerr.clear();
    capturing = 1;
}

void Glm_Console::release_streams()
{
    if (saved_out)
        std::cout.rdbuf(saved_out);
    if (saved_err)
        std::cerr.rdbuf(saved_err);
    // Nulled so that a second release does not install the same buffers again.
    saved_out = saved_err = nullptr;
    // Echoes after the buffers are back, so the text reaches the real streams; the capture buffers
    // are emptied only by draw.
    std::cout << out_capture.str() << std::flush;
    std::cerr << err_capture.str() << std::flush;
    capturing = 0;
}

void Glm_Console::append(const std::string& text, bool is_error)
{
    // Past max_lines the whole history is dropped to one empty line: with a limit of 256, the
    // 257th line clears everything.
    if (lines.size() > max_lines) {
        lines.assign(1, "");
        line_is_error.assign(1, 0);
    }
    if (text.empty())
        return;
    alpha = 1.0f;
    // lines is empty only before set_layout has added its first line.
    if (lines.empty()) {
        lines.push_back("");
        line_is_error.push_back(is_error ? 1 : 0);
    }
    // A newline opens a new line carrying this text's error flag, and any line that reaches 256
    // characters wraps the same way; characters added to a line that was already open keep that
    // line's earlier flag.
    for (char c : text) {
        if (c == '\n') {
            lines.push_back("");
            line_is_error.push_back(is_error ? 1 : 0);
            continue;
        }
        lines.back().push_back(c);
        if (lines.back().size() >= line_limit) {
            lines.push_back("");
            line_is_error.push_back(is_error ? 1 : 0);
        }
    }
}

void Glm_Console::listen_to_log()
{
    set_log_listener([this](bool is_error, const std::string& text) { append(text, is_error); });
}

// An empty listener ends the forwarding.
void Glm_Console::stop_listening() { set_log_listener({}); }

void Glm_Console::draw()
{
    // The echo comes first: captured text reaches the real streams even while no font is set.
    if (capturing) {
        release_streams();
        capture_cout();
        capture_cerr();
    }
    if (!font)
        return;
    append(out_capture.str(), false);
    append(err_capture.str(), true);
    out_capture.str("");
    err_capture.str("");
    // Below 0.05 nothing is drawn, yet the captured text was already taken into lines above.
    if (alpha < 0.05f)
        return;
    frame.gfx = gfx;
    // The frame is drawn at about a third of the console's alpha, which keeps it faint.
    frame.draw_frame(alpha * 0.35f);
    if (!frame.is_open())
        return;
    gfx->font_begin(*font);
    const int lh = std::max(1, font->line_height());
    const int count = static_cast<int>(lines.size());
    const int fit = (height - 20) / lh;
    const int start = std::max(0, count - fit);
    const int end = std::min(start + fit, count);
    int widest = 0;
    for (int i = start, k = 0; i < end; ++i, ++k) {
        if (line_is_error[static_cast<size_t>(i)])
            gfx->color(1.0f, 0.0f, 0.0f, alpha);
        else
            gfx->color(1.0f, 1.0f, 1.0f, alpha);
        const std::string& line = lines[static_cast<size_t>(i)];
        gfx->print(*font, margin_x + 10, margin_y + 10 + k * lh, line);
        widest = std::max(widest, font->text_width(line));
    }
    // The frame follows the widest visible line plus 20 pixels, so it narrows again as long lines
    // scroll away.
    width = widest;
    frame.w = frame.shown_w = static_cast<float>(widest + 20);
    gfx->font_end(*font);
}

Glm_Console& glm_console()
{
    static Glm_Console console;
    return console;
}

void draw_loading_frame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    begin_ortho_2d();
    // The console draws inside the 2D mode that its own draw expects.
    glm_console().draw();
    end_ortho_2d();
    SDL_GL_SwapBuffers();
}
