#pragma once
// Server_Wait: a click that talks to the score server, held until the frame that tells the player
// so is on screen. The window draws that frame with the waiting message over everything (draw),
// swaps it, then runs the held requests (run), which the game waits for (at most the server's
// time limit for a click), and drops the input that came meanwhile: keys pressed at a window
// that could not answer must not act once it can.

#include <functional>
#include <string>

class glFont;
class Gui_Draw;

extern const char* const server_wait_text;

class Server_Wait {
public:
    // Holds the requests of a click; while some are held, another click's are ignored.
    void hold(std::function<void()> requests);
    bool waiting() const { return static_cast<bool>(held_); }
    // Draws the waiting message centred on a dark band across the window, in lines that fit its
    // width. Nothing while no requests are held.
    void draw(Gui_Draw& gfx, glFont& font, int width, int height) const;
    // Runs the held requests; false when none were held.
    bool run();

private:
    std::function<void()> held_;
};
