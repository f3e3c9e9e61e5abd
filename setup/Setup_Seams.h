#pragma once
// What the setup windows take from the desktop, replaceable so that tests run without one: the
// screen's work area, the full-screen display modes and the file choosers. (Questions go through
// ask_question, web pages through platform::open_url; both are replaceable where they live.)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The part of the screen that windows may use, in pixels.
struct Work_Area {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The full-screen modes of the display: none, any size at all, or a list of sizes.
struct Display_Modes {
    enum class Kind { none, any, listed };
    struct Size {
        int width;
        int height;
    };
    Kind kind = Kind::none;
    std::vector<Size> sizes; // in the display's order, when listed
};

// What a chooser gave: a file; nothing when it was cancelled; or, when it failed, its error
// text ("No error" when it names none).
struct Chosen_File {
    std::string file;
    std::string error;
};

struct Setup_Seams {
    std::function<Work_Area()> work_area;
    std::function<Display_Modes()> display_modes;
    // A file chosen by the user; "" when cancelled. The pattern filters names ("*.wav").
    std::function<std::string(const std::string& title, const std::string& pattern)> choose_file;
    // A picture file chosen with the desktop's own chooser.
    std::function<Chosen_File(const std::string& title)> choose_picture;
    // A record of the program's data archive, or the loose file of that path; false when
    // neither is there. Empty: the program's own archive.
    std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)> read_data;

    // The toolkit's work area and choosers, SDL's mode list.
    static Setup_Seams desktop();
};
