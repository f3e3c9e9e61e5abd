#pragma once
// imgui::Menu_sport_start and imgui::Menu_sport_fragebogen1: the menus of a study run with the
// game, in German. The start menu lists four test procedures, of which the simple questionnaire
// works; the questionnaire asks the questions of its file one per page with a three-step answer
// scale and ends on an evaluation page. Answers are not recorded.

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"
#include "gui/Menu_Items.h"

namespace imgui {

// The questionnaire file, read from the working directory: root "Fragebogen" with children
// "Frage" whose attribute "text" holds a question (Latin-1).
constexpr const char* questionnaire_file = "fragebogen_einfach.xml";

class Menu_sport_fragebogen1 : public Menu_vertical_base {
public:
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

    std::vector<std::string> questions;
    int32_t page = 0; // the question shown; the evaluation page once all are answered
};

class Menu_sport_start : public Menu_vertical_base {
public:
    explicit Menu_sport_start(Menu_sport_fragebogen1& questionnaire) : questionnaire_(questionnaire) {}
    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;

private:
    Menu_sport_fragebogen1& questionnaire_;
};

// Reads the questionnaire file into the menu's questions, from its first page. The questions are
// emptied first: a file that is missing or broken leaves none (the evaluation page at once).
void load_questionnaire(Menu_sport_fragebogen1& menu);

// Pushes the study start menu, which becomes the active one.
void push_sport_start_menu(Gui& gui, Menu_sport_start& menu);

} // namespace imgui
