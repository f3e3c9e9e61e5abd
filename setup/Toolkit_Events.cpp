// FLTK's event check.
#include "setup/Toolkit_Events.h"

#include <FL/Fl.H>

void process_toolkit_events()
{
    Fl::check();
}
