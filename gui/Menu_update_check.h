#pragma once
// imgui::Menu_update_check: the about and update menu. It shows a short about text, asks the
// server whether a newer version exists ("Check for Updates", a blocking request) and offers the
// links that the answer names, plus the product's home page. Links open only through open_url.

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

private:
    std::vector<Menu_Widget_State> states_ = std::vector<Menu_Widget_State>(6);
    bool drag_ = false;
};

// The about text's first version: the program's version and where to read more.
std::string about_quillmarn_text();

// "About & Update" of the start menu: the menu goes on top of the stack.
void push_update_check_menu(Gui& gui, Menu_update_check& menu);

} // namespace imgui
