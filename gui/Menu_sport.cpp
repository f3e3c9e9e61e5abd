// The study start menu, the questionnaire reader and the questionnaire pages.
#include "gui/Menu_sport.h"

#include <algorithm>
#include <cstdint>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "gui/Menu_Frame.h"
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
    Menu_Frame frame(gui, *this, event, alpha * gui_alpha);
    const int lh = frame.line_height;
    frame.panel(x, y, panel_width, panel_height, "START MENU");
    const int step = item_height * 3 / 2;
    frame.column(x + 2 * lh, y - item_height - step, step, item_height, content_width);
    if (frame.button("Fragebogen einfach")) {
        load_questionnaire(questionnaire_);
        gui.push(&questionnaire_);
    }
    // The other procedures are listed but do nothing.
    for (const char* label : {"Fragebogen Typ 2", "Split Methode", "Sternberg"})
        frame.button(label);
    frame.end();
    // The study menus come back with their first item highlighted.
    if (frame.pop_on_escape())
        hot = 0;
    panel_width = content_width + 40 + 2 * lh;
    panel_height = y - (frame.last_y() - item_height / 2);
}

void Menu_sport_fragebogen1::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    Menu_Frame frame(gui, *this, event, alpha * gui_alpha);
    const int lh = frame.line_height;
    const int top = slid_in_from_below(gui, y);
    const int count = static_cast<int>(questions.size());
    const bool evaluation = page >= count;
    const std::string title =
        evaluation ? "Auswertung:" : "Frage " + to_string(page + 1) + "/" + to_string(count);
    frame.panel(x, top, std::max(panel_width, 300), panel_height, title);

    Gui_Draw& gfx = gui.gfx();
    gfx.texturing(true);
    gfx.color(1.0f, 1.0f, 1.0f, frame.alpha);
    int text_height = 0;
    const std::string& text =
        evaluation ? std::string("Hier muss jetzt noch eine Auswertung erfolgen.") : questions[static_cast<size_t>(page)];
    Rich_Text(gfx, gui.font(), x + lh, top - lh / 2, std::max(panel_width, 300) - 3 * lh, text, text_height);

    const int step = item_height * 3 / 2;
    frame.column(x + 2 * lh, top - lh / 2 - text_height - item_height / 2 - step, step, item_height, content_width);
    if (!evaluation) {
        for (const char* label : {"nein", "trifft etwas zu", "ja"}) {
            if (frame.button(label)) {
                // The next question slides and fades in.
                ++page;
                alpha = 0.0f;
            }
        }
    } else if (frame.button("zur\xFC"
                            "ck zum Start")) {
        // "zurück" with the Latin-1 byte of the u with diaeresis, as the menu font draws it.
        gui.pop();
    }
    frame.end();
    // The study menus come back with their first item highlighted.
    if (frame.pop_on_escape())
        hot = 0;
    panel_width = content_width + 40 + 2 * lh;
    panel_height = top - (frame.last_y() - item_height / 2);
}

} // namespace imgui
