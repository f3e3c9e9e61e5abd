// The study start menu, the questionnaire reader and the questionnaire pages.
#include "gui/Menu_sport.h"

#include <algorithm>
#include <cstdint>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "gui/Menu_Keys.h"
#include "gui/Questionnaire_File.h"
#include "gui/Rich_Text.h"
#include "platform/Files.h"
#include "render/glFont.h"

namespace imgui {

void load_questionnaire(Menu_sport_fragebogen1& menu)
{
    menu.alpha = 0.0f;
    menu.page = 0;
    menu.questions.clear();
    const std::string name = questionnaire_file;
    if (!platform::file_readable(name)) {
        log_error("\n file not found: " + name);
        return;
    }
    std::vector<uint8_t> bytes;
    if (!platform::read_file(name, bytes)) {
        log_error("\n file loading error: " + name);
        return;
    }
    parse_questionnaire(name, std::string(bytes.begin(), bytes.end()), menu.questions);
}

void Menu_sport_start::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    const int lh = begin_frame(gui);
    menu_panel(gui, a, x, y, panel_width, panel_height, "START MENU", drag_, event);
    navigate(gui, event);
    static const char* const labels[4] = {"Fragebogen einfach", "Fragebogen Typ 2", "Split Methode", "Sternberg"};
    const int step = item_height * 3 / 2;
    int item_y = y - item_height;
    for (int id = 0; id < 4; ++id) {
        item_y -= step;
        int row = item_height;
        if (menu_button(gui, x + 2 * lh, item_y, content_width, row, labels[id], "", event, id, hot, items_[id]) &&
            id == 0) {
            load_questionnaire(questionnaire_);
            gui.push(&questionnaire_);
        }
    }
    wrap_hot_item(hot, 4);
    // The study menus come back with their first item highlighted.
    if (pop_on_escape(gui, event))
        hot = 0;
    panel_width = content_width + 40 + 2 * lh;
    panel_height = y - (item_y - item_height / 2);
}

void Menu_sport_fragebogen1::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    glFont& font = gui.font();
    const int lh = begin_frame(gui);
    const int top = slid_in_from_below(gui, y);
    const int count = static_cast<int>(questions.size());
    const bool evaluation = page >= count;
    const std::string title =
        evaluation ? "Auswertung:" : "Frage " + to_string(page + 1) + "/" + to_string(count);
    menu_panel(gui, a, x, top, std::max(panel_width, 300), panel_height, title, drag_, event);

    Gui_Draw& gfx = gui.gfx();
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, a);
    int text_height = 0;
    const std::string& text =
        evaluation ? std::string("Hier muss jetzt noch eine Auswertung erfolgen.") : questions[static_cast<size_t>(page)];
    Rich_Text(gfx, font, x + lh, top - lh / 2, std::max(panel_width, 300) - 3 * lh, text, text_height);
    navigate(gui, event);

    const int step = item_height * 3 / 2;
    int item_y = top - lh / 2 - text_height - item_height / 2;
    const int item_x = x + 2 * lh;
    if (!evaluation) {
        static const char* const labels[3] = {"nein", "trifft etwas zu", "ja"};
        for (int id = 0; id < 3; ++id) {
            item_y -= step;
            int row = item_height;
            if (menu_button(gui, item_x, item_y, content_width, row, labels[id], "", event, id, hot, answers_[id])) {
                // The next question slides and fades in.
                ++page;
                alpha = 0.0f;
            }
        }
        wrap_hot_item(hot, 3);
    } else {
        item_y -= step;
        int row = item_height;
        // "zurück" with the Latin-1 byte of the u with diaeresis, as the menu font draws it.
        static const char* const back_label = "zur\xFC"
                                              "ck zum Start";
        if (menu_button(gui, item_x, item_y, content_width, row, back_label, "", event, 0, hot, back_))
            gui.pop();
        wrap_hot_item(hot, 1);
    }
    // The study menus come back with their first item highlighted.
    if (pop_on_escape(gui, event))
        hot = 0;
    panel_width = content_width + 40 + 2 * lh;
    panel_height = top - (item_y - item_height / 2);
}

} // namespace imgui
