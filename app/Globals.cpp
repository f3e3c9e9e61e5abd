// The shared data of a running game.
#include "app/Globals.h"

Globals::Globals()
{
    frame_timer.init();
}
