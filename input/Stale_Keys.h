#pragma once
// Stale_Keys: keeps keys that were pressed before a text entry showed from being typed into it.
// From `start` (the entry opens) until the first frame that shows it has been drawn, every key
// event is held back and its key remembered; after that, a remembered key's presses (the
// repeats of a key still held down) are held back until the key is released, or until the window
// gains or loses the keyboard. Other keys, and every key released since, reach the entry as usual.

#include <SDL_events.h>

#include <vector>

class Stale_Keys {
public:
    // The entry opens: nothing of it is on screen yet.
    void start();
    // A frame has been drawn: an opened entry is on screen from now on.
    void frame_drawn();
    // Whether the event is held back from the entry (and remembers what it needs to).
    bool holds_back(const SDL_Event& event);
    // Nothing is held back any more (the entry went).
    void stop();

private:
    bool waiting_for_frame_ = false;
    std::vector<SDLKey> held_; // keys pressed before the entry showed and not released since
};
