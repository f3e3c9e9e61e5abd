#pragma once
// Filling toolkit menus so that item i always means entry i of the caller's list.

#include <string>
#include <vector>

class Fl_Menu_;

// An item text as the toolkit draws it literally: '&' (shortcut mark) and '@' (symbol) doubled.
std::string escape_menu_label(const std::string& text);

// Replaces the menu's items by one item per text, in order. Repeated and empty texts keep their
// own items (the toolkit's add() would merge or drop them) and every text shows as it stands:
// '/', '\\' and '_' are not taken as submenu paths or dividers.
void fill_menu_items(Fl_Menu_& menu, const std::vector<std::string>& texts);
