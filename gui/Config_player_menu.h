#pragma once
// imgui::Config_player_menu: the controls menu. It chooses which of the current profile's binding
// sets is used, lists the input devices (re-opening the joysticks), and rebinds each of the 22
// game actions of the chosen set through the key-capture box.

#include <array>
#include <string>
#include <vector>

#include <SDL.h>

#include "gui/Gui.h"
#include "gui/Menu_Items.h"
#include "input/InputEvent.h"

class Glm_Menu_System;
struct Binding_Set;
struct Profiles_And_Settings;

namespace imgui {

class Menu_Frame;

class Config_player_menu : public Menu_vertical_base {
public:
    // Edits the binding sets of the current profile of `settings`. The capture boxes open in
    // `boxes`; the joysticks are (re)opened into `joysticks`.
    Config_player_menu(Profiles_And_Settings& settings, Glm_Menu_System& boxes, std::vector<SDL_Joystick*>& joysticks);

    void run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event) override;
    // Opens the joysticks afresh and describes the devices in device_text.
    void refresh_device_list(Gui& gui);

    std::string device_text; // the tooltip of "refresh Device List"
    // One width per column of binding rows, grown to the widest label ever shown, never shrunk.
    std::array<int, 3> column_widths{};

private:
    // Where the binding rows went: their right edge and lowest row, and each column's left edge.
    struct Binding_Rows {
        int right, bottom;
        int column_starts[3];
    };
    // The 22 rows in three columns from (left, top); a row chosen opens the capture box.
    Binding_Rows run_binding_rows(Menu_Frame& frame, Binding_Set& bindings, int left, int top);
    void draw_frame_lines(Gui& gui, int left, int right, int top, int bottom, int second_x, int third_x) const;

    Profiles_And_Settings& settings_;
    Glm_Menu_System& boxes_;
    std::vector<SDL_Joystick*>& joysticks_;
};

// The capture box's answer for the binding record it was opened for: the captured input
// replaces the record whole. An empty capture (Return before any input, or after Escape cleared
// it) leaves the record as it was.
void store_binding(InputEvent& record, const InputEvent& captured);

// Pushes the controls menu, which becomes the active one.
void push_controls_menu(Gui& gui, Config_player_menu& menu);

} // namespace imgui
