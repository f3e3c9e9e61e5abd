#pragma once
// imgui::Menu_update_check: the about and update menu. It shows a short about text, asks the
// server whether a newer version exists ("Check for Updates", a blocking request) and offers the
// links that the answer names, plus the product's home page; a check that failed says so under
// the about text. Links open only through open_url.

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"
#include "gui/Menu_Items.h"
#include "online/Online_Server.h"
#include "online/Update_Check.h"

namespace imgui {

class Menu_update_check : public Menu_vertical_base {
public:
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

    Update_Check_Reply reply;     // the last update check
    // Kept as long as the menu (the program): empty until the first run writes the version.
    std::string about_text;
    Online_Server server = Online_Server::from_environment();
    std::string home_page = home_page_address;
    // Runs the check's request: the window holds it until its frame shows that the game waits
    // for the server (Server_Wait). Unset, the request runs at once.
    std::function<void(std::function<void()>)> wait_for_server;

private:
    // "Check for Updates": one request, its outcome in the about text or the failure line.
    void check_for_updates();
};

// The about text's first version: the program's version and where to read more.
std::string about_quillmarn_text();

// The line under the about text after a failed update check.
std::string update_check_failed_text(const std::string& reason);

// "About & Update" of the start menu: the menu goes on top of the stack.
void push_update_check_menu(Gui& gui, Menu_update_check& menu);

} // namespace imgui
