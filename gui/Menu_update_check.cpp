// The about and update menu.
#include "gui/Menu_update_check.h"

#include <algorithm>

#include "base/Version.h"
#include "gui/Menu_Frame.h"
#include "gui/Rich_Text.h"
#include "render/glFont.h"

namespace imgui {

namespace {

constexpr int minimum_panel_width = 300;

} // namespace

std::string about_quillmarn_text()
{
    return "This is Quillmarn Version " + std::to_string(quillmarn_version) + ".<br>" +
           "Visit the Quillmarn web site " + product_web_address + " for news, help and more information.";
}

std::string update_check_failed_text(const std::string& reason) { return "update check failed: " + reason; }

void push_update_check_menu(Gui& gui, Menu_update_check& menu) { gui.push(&menu); }

void Menu_update_check::check_for_updates()
{
    // A failed check has logged its reason and keeps it in the reply for the failure line.
    Server_Session session(server);
    if (check_for_update(reply, session))
        about_text = reply.description;
}

void Menu_update_check::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    glFont& font = gui.font();
    Gui_Draw& gfx = gui.gfx();
    Menu_Frame frame(gui, *this, event, alpha * gui_alpha);
    const float a = frame.alpha;
    const int lh = frame.line_height;
    frame.panel(x, y, panel_width, panel_height, "ABOUT AND UPDATE CHECK");

    // The previous frame's panel width, at least the minimum: the first frame has none yet.
    const int column = std::max(panel_width, minimum_panel_width) - 3 * lh;
    // The texts get the room that the buttons under them leave down to the window's bottom: a
    // long description is cut there, the failure line keeping two lines of its own.
    const int step = item_height * 3 / 2;
    const int buttons = (about_text.empty() ? 0 : 1) + 1 + (reply.full_update_link.empty() ? 0 : 1) +
                        (reply.patch_link.empty() ? 0 : 1) + 2;
    const int room = y - 2 * lh - item_height - (buttons - 1) * step - lh / 2;
    const int failure_room = reply.error.empty() ? 0 : lh / 2 + 2 * lh;
    int text_height = 0;
    // The Gui runs inside the menu font's begin and end already: no second bracket here.
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, a);
    Rich_Text(gfx, font, x + 2 * lh, y - lh, column, about_text, text_height, std::max(1, room - failure_room));
    if (!reply.error.empty()) {
        int failure_height = 0;
        gfx.color(1.0f, 0.6f, 0.5f, a);
        Rich_Text(gfx, font, x + 2 * lh, y - lh - text_height - lh / 2, column, update_check_failed_text(reply.error),
                  failure_height, std::max(1, room - text_height - lh / 2));
        text_height += lh / 2 + failure_height;
    }

    frame.column(x + 2 * lh, y - lh - text_height - item_height, step, item_height, content_width);
    if (about_text.empty())
        about_text = about_quillmarn_text();
    else if (frame.button("About Quillmarn"))
        about_text = about_quillmarn_text();
    if (frame.button("Check for Updates")) {
        if (wait_for_server)
            wait_for_server([this] { check_for_updates(); });
        else
            check_for_updates();
    }
    if (!reply.full_update_link.empty() && frame.button("Download full Update"))
        Rich_Text::open_link(reply.full_update_link);
    if (!reply.patch_link.empty() && frame.button("Download Patch"))
        Rich_Text::open_link(reply.patch_link);
    if (frame.button("Open Homepage"))
        Rich_Text::open_link(home_page);
    if (frame.button("Back", "return to the Startmenue."))
        gui.pop();
    frame.end();
    panel_width = std::max(content_width + 40 + 2 * lh, minimum_panel_width);
    panel_height = y - (frame.next_y() + item_height * 3 / 2 - lh);
    frame.pop_on_escape();
}

} // namespace imgui
