// The desktop behind the setup windows: the toolkit's work area and file choosers, SDL's modes.
#include "setup/Setup_Seams.h"

#include <FL/Fl.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Native_File_Chooser.H>
#include <SDL.h>

#include "base/Data_Archive.h"
#include "base/Program_Context.h"

namespace {

// Supplies the desktop implementations behind Setup_Seams. desktop() fills each hook with a
// function from this file: the toolkit gives the work area and the two file choosers, SDL gives
// the full-screen modes, and the program's data archive serves read_data.
Work_Area toolkit_work_area()
{
    return {Fl::x(), Fl::y(), Fl::w(), Fl::h()};
}

// SDL's full-screen hardware modes; SDL's video part must be running (it is while the game runs).
Display_Modes sdl_display_modes()
{
    Display_Modes modes;
    SDL_Rect** list = SDL_ListModes(nullptr, SDL_FULLSCREEN | SDL_HWSURFACE);
    if (list == nullptr)
        return modes;
    // SDL gives null when no mode fits, so kind stays none. It gives the pointer value -1 when any
    // size is allowed.
    if (list == reinterpret_cast<SDL_Rect**>(-1)) {
        modes.kind = Display_Modes::Kind::any;
        return modes;
    }
    modes.kind = Display_Modes::Kind::listed;
    // SDL ends the list with a null entry.
    for (int i = 0; list[i] != nullptr; ++i)
        modes.sizes.push_back({list[i]->w, list[i]->h});
    return modes;
}

std::string toolkit_choose_file(const std::string& title, const std::string& pattern)
{
    const char* name = fl_file_chooser(title.c_str(), pattern.c_str(), nullptr);
    return name ? name : "";
}

Chosen_File native_choose_picture(const std::string& title)
{
    Fl_Native_File_Chooser chooser;
    chooser.title(title.c_str());
    chooser.type(Fl_Native_File_Chooser::BROWSE_FILE);
    // show() returns 0 when a file was chosen and 1 when cancelled; anything else is a failure. A
    // failure without a message still gets a non-empty error, so callers can tell it from a
    // cancel.
    switch (chooser.show()) {
    case 0: // chosen
        return {chooser.filename() ? chooser.filename() : "", ""};
    case 1: // cancelled
        return {};
    default: {
        const char* error = chooser.errmsg();
        return {"", error && *error ? error : "No error"};
    }
    }
}

} // namespace

Setup_Seams Setup_Seams::desktop()
{
    Setup_Seams seams;
    seams.work_area = toolkit_work_area;
    seams.display_modes = sdl_display_modes;
    seams.choose_file = toolkit_choose_file;
    seams.choose_picture = native_choose_picture;
    // The archive is looked up on every read, not when the seams are built.
    seams.read_data = [](const std::string& name, std::vector<uint8_t>& bytes) {
        return executable_archive().read_entry(name, bytes);
    };
    return seams;
}
