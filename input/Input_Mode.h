#pragma once
// Input_Mode: the two input settings that the menus and the game switch as they take turns with
// the keyboard: the keyboard's auto-repeat (on while the menus show, off in a game) and the grab
// of mouse and keyboard. The window answers; tests record the calls.

class Input_Mode {
public:
    virtual ~Input_Mode() = default;

    // SDL's key repeat: the first repeat after delay_ms, then one every interval_ms; 0, 0 is off.
    virtual void set_key_repeat(int delay_ms, int interval_ms) = 0;
    // Grabs (or releases) the mouse and keyboard, hiding the cursor while grabbed.
    virtual void grab_input(bool on) = 0;
};
