// Stale_Keys: the key events that came before a text entry showed.
#include "input/Stale_Keys.h"

#include <algorithm>

void Stale_Keys::start()
{
    waiting_for_frame_ = true;
    held_.clear();
}

void Stale_Keys::frame_drawn()
{
    waiting_for_frame_ = false;
}

bool Stale_Keys::holds_back(const SDL_Event& event)
{
    // When the window gains or loses the keyboard, SDL takes the keys' state from the keyboard
    // without events: a remembered key's release may never come, so none is remembered longer.
    if (event.type == SDL_ACTIVEEVENT && (event.active.state & SDL_APPINPUTFOCUS) != 0) {
        held_.clear();
        return false;
    }
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    const SDLKey key = event.key.keysym.sym;
    const auto at = std::find(held_.begin(), held_.end(), key);
    if (waiting_for_frame_) {
        if (event.type == SDL_KEYDOWN && at == held_.end())
            held_.push_back(key);
        else if (event.type == SDL_KEYUP && at != held_.end())
            held_.erase(at);
        return true;
    }
    if (at == held_.end())
        return false;
    // Its release ends the hold; until then its presses are repeats of the stale one.
    if (event.type == SDL_KEYUP)
        held_.erase(at);
    return true;
}

void Stale_Keys::stop()
{
    waiting_for_frame_ = false;
    held_.clear();
}
