// The shared data of a running game.
#include "gui/Globals.h"

Globals::Globals()
{
    frame_timer.init();
}
