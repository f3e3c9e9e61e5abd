// The waiting message of a click that talks to the score server, and the click's requests.
#include "gui/Server_Wait.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "gui/Gui_Draw.h"
#include "render/glFont.h"

const char* const server_wait_text = "talking to the score server, please wait ...";

namespace {

constexpr int wait_margin = 16; // pixels kept free at the window's sides

} // namespace

void Server_Wait::hold(std::function<void()> requests)
{
    if (held_ || !requests)
        return;
    held_ = std::move(requests);
}

void Server_Wait::draw(Gui_Draw& gfx, glFont& font, int width, int height) const
{
    if (!held_)
        return;
    const int lh = std::max(1, font.line_height());
    const std::vector<std::string> lines = fit_text_lines(font, server_wait_text, std::max(1, width - 2 * wait_margin));
    const int n = static_cast<int>(lines.size());
    const int first = (height + (n - 2) * lh) / 2; // the first line's baseline: the block centred
    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, 0.75f);
    draw_rect(gfx, Gui_Primitive::quads, 0.0f, static_cast<float>(first - (n - 1) * lh - lh / 2),
              static_cast<float>(width), static_cast<float>(first + lh + lh / 2));
    gfx.font_begin(font);
    gfx.color(1.0f, 1.0f, 1.0f, 1.0f);
    for (int k = 0; k < n; ++k) {
        const std::string& line = lines[static_cast<size_t>(k)];
        gfx.print(font, (width - font.text_width(line)) / 2, first - k * lh, line);
    }
    gfx.font_end(font);
}

bool Server_Wait::run()
{
    if (!held_)
        return false;
    // Taken out before they run: they may hold a click of their own.
    std::function<void()> requests = std::move(held_);
    held_ = nullptr;
    log_info("\nwaiting for the score server");
    requests();
    return true;
}
