// Menus with one item per entry of a list.
#include "setup/Fill_Menu_Items.h"

#include <FL/Fl_Menu_.H>

std::string escape_menu_label(const std::string& text)
{
    std::string label;
    for (const char c : text) {
        if (c == '&' || c == '@')
            label += c;
        label += c;
    }
    return label;
}

void fill_menu_items(Fl_Menu_& menu, const std::vector<std::string>& texts)
{
    menu.clear();
    // add() merges items of equal labels, leaves out an empty one and reads '/' as a submenu
    // path, so every item first gets a plain label of its own; replace() then sets the real
    // text as it stands (copied, as add() owns the item texts).
    for (size_t i = 0; i < texts.size(); ++i)
        menu.add(("item " + std::to_string(i)).c_str());
    for (size_t i = 0; i < texts.size(); ++i)
        menu.replace(static_cast<int>(i), escape_menu_label(texts[i]).c_str());
}
