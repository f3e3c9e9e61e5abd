// The profile editor's seven tabs: places, labels, tooltips and ranges of their widgets.
#include "setup/Setup_Windows.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Help_View.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Value_Slider.H>
#include <FL/fl_draw.H>

#include "base/Value_Ranges.h"
#include "settings/Option_Tables.h"
#include "setup/Fill_Menu_Items.h"
#include "setup/Setup_Fields.h"
#include "setup/Widget_Builders.h"

const char* const avatar_site_host = "mugsmith.example";
const char* const avatar_site_page = "https://mugsmith.example/";
// Named in the email tooltip as the site the address is used for.
const char* const game_web_domain = "quillmarn.org";

// The binding-set choice's items, in menu order: item i of the menu is entry i here, while the
// number beside each text is not its position (3 for "Joystick 0", 8 before 9 for the two Cavelorn
// sets).
const Binding_Set_Item binding_set_items[11] = {
    {"Beginner", 0},          {"Expert", 1},           {"Joystick 0", 3},       {"2Player - Player 1", 4},
    {"2Player - Player 2", 5}, {"Cavelorn classic", 9}, {"Cavelorn new", 8},     {"custom 1", 12},
    {"custom 2", 13},         {"custom 3", 14},         {"custom 4", 15},
};

namespace {

// A tab's labels and tooltips built at run time must outlive their widgets: the toolkit keeps
// only the pointer.
std::string& online_texts(int which)
{
    // which must be 0, 1 or 2. Each slot is overwritten every time the online tab is built.
    static std::string texts[3];
    return texts[which];
}

// T is any range of C strings. Each name is converted from Latin-1 to UTF-8, which the toolkit
// draws, and the order is kept so menu item i stays value i.
template <class T>
std::vector<std::string> utf8_names(const T& names)
{
    std::vector<std::string> out;
    for (const char* name : names)
        out.push_back(latin1_to_utf8(name));
    return out;
}

// The game-profile choices' items: the option tables' names, item i for value i.
void fill_game_profile_menus(Profile_Editor_Widgets& e)
{
    const Option_Tables& names = option_tables();
    // Each menu is filled from its own table; a choice's value is then the index into that table.
    fill_menu_items(*e.game_profile, utf8_names(names.game_mode_names));
    fill_menu_items(*e.gp_choices[gp_goal], utf8_names(names.goal_names));
    fill_menu_items(*e.gp_choices[gp_piece_set], utf8_names(names.piece_set_names));
    fill_menu_items(*e.gp_choices[gp_environment], utf8_names(names.environment_names));
    fill_menu_items(*e.gp_choices[gp_gravity_style], utf8_names(names.gravity_style_names));
    fill_menu_items(*e.gp_choices[gp_overall_style], utf8_names(names.overall_style_names));
}

// Returns its argument, so that it can wrap a new input in one expression.
Fl_Input* top_left_input(Fl_Input* input)
{
    input->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    return input;
}

// The label is drawn to the right of the choice, so the x given is the choice's own left edge.
Fl_Choice* choice(int x, int y, int w, int h, const char* label)
{
    Fl_Choice* c = new Fl_Choice(x, y, w, h, label);
    c->down_box(FL_BORDER_BOX);
    c->align(FL_ALIGN_RIGHT);
    return c;
}

// A box naming an action, its text right-aligned inside.
void action_box(int x, int y, int w, const char* label)
{
    // The height of 18 matches the binding buttons beside these boxes.
    Fl_Box* box = new Fl_Box(x, y, w, 18, label);
    box->align(FL_ALIGN_INSIDE | FL_ALIGN_RIGHT);
}

// A box whose one-line label is drawn smaller, down to a readable size, when it is wider than
// the box (the name above the avatar: fifteen wide letters in bold).
class Fitted_Label_Box : public Fl_Box {
public:
    using Fl_Box::Fl_Box;

    // Starts again from the normal size on every draw, so a label that was shrunk grows back once
    // it is shortened. Example: the name box is 150 wide, so room is 146; a name 170 wide at the
    // normal size is tried one point smaller at a time until it fits or reaches 8, where it stays
    // even if still too wide.
    void draw() override
    {
        constexpr Fl_Fontsize smallest = 8;
        Fl_Fontsize size = FL_NORMAL_SIZE;
        fl_font(labelfont(), size);
        const double room = w() - 4;
        while (size > smallest && label() && fl_width(label()) > room)
            fl_font(labelfont(), --size);
        // Set before drawing, so the base class draws the label at the size just found.
        labelsize(size);
        Fl_Box::draw();
    }
};

// A number input that reads what is typed as decimal: the toolkit's own reads it C-style
// ("012" as octal 10, "0x10" as 16) while the input still shows what was typed. Otherwise it
// behaves as the toolkit's.
class Decimal_Input : public Fl_Value_Input {
public:
    // Replaces the callback of the valuator's embedded text input, so the toolkit's own C-style
    // reading of the text never runs.
    Decimal_Input(int x, int y, int w, int h, const char* label) : Fl_Value_Input(x, y, w, h, label)
    {
        input.callback(read_typed, this);
    }

private:
    // The text goes to typed_decimal with a limit of one billion, and the result becomes the
    // valuator's value.
    static void read_typed(Fl_Widget*, void* data)
    {
        Decimal_Input& v = *static_cast<Decimal_Input*>(data);
        constexpr int64_t limit = 1000000000;
        const double typed = static_cast<double>(typed_decimal(v.input.value(), limit));
        // The widget's callback fires as the toolkit's would: on a real change, or on every entry
        // when the widget asks to be told even when nothing changed.
        if (typed != v.value() || (v.when() & FL_WHEN_NOT_CHANGED)) {
            v.set_value(typed);
            v.set_changed();
            if (v.when())
                v.do_callback();
        }
        // The input shows the number taken ("12" for "012").
        char shown[128];
        // Rewrites the text with the valuator's own formatting, so leading zeros vanish: "012" is
        // shown as "12".
        v.format(shown);
        v.input.value(shown);
    }
};

// The inputs beside the choices take up to six digits (squares and fused pieces count the
// cubes of a whole well); those of the playfield two.
constexpr int side_input_w = 30;
// 65 pixels hold six digits; the playfield inputs' 30 hold two.
constexpr int count_input_w = 65;

// input is the slot in gp_inputs that the widget goes into; the label is drawn to the right of the
// input.
struct Value_Input_Row {
    Game_Profile_Input input;
    int x, y, w;
    const char* label;
    const char* tooltip;
};
// Each row carries its own place, so the order of the table is free: on screen "delete lines"
// comes first at y 105, then colors, stride, fuse and squares down to 185. The three playfield
// inputs at x 250 and y 260 to 300 fall inside the playfield frame.
const Value_Input_Row value_input_rows[] = {
    {gp_width, 250, 260, side_input_w, "width", nullptr},
    {gp_height, 250, 280, side_input_w, "height", nullptr},
    {gp_depth, 250, 300, side_input_w, "depth", nullptr},
    {gp_colors, 490, 125, count_input_w, "number of piece colors", "number of colors in a coloured piece"},
    {gp_stride, 490, 145, count_input_w, "length  of color stride",
     "number of colors needed in a row/ diagonal to delete a color stride"},
    {gp_squares, 490, 185, count_input_w, "build squares",
     "if greater zero, build squares. delete those squares if they are equal or bigger than this value (in blocks)"},
    {gp_delete_lines, 490, 105, count_input_w, "delete lines", "number of lines that must be deleted at once"},
    {gp_fuse, 490, 165, count_input_w, "fuse pieces",
     "if greater zero, pieces of the same color are fused together and deleted, if number of blocks per fused piece "
     "is greater or equal than this value."},
};

// record indexes e.binding_buttons. The name box and the button share y and a height of 18, the
// box ending where the button begins.
struct Binding_Row {
    int record; // binding record of the set
    int box_x, box_w;
    int button_x, y, button_w;
    const char* name;
    const char* tooltip;
};

// Buttons are stored by record, not by row, so "fore" and "back" (records 2 and 3) can sit below
// "up" and "down" (4 and 5) on screen. Rows step down 20 from y 137, and each box ends at x 110
// (50 + 60), where its button starts.
const Binding_Row basic_rows[] = {
    {0, 50, 60, 110, 137, 120, "left :", nullptr},
    {1, 50, 60, 110, 157, 120, "right :", nullptr},
    {4, 50, 60, 110, 177, 120, "up :", nullptr},
    {5, 50, 60, 110, 197, 120, "down :", nullptr},
    {2, 50, 60, 110, 217, 120, "fore :", nullptr},
    {3, 50, 60, 110, 237, 120, "back :", nullptr},
    {6, 50, 60, 110, 257, 120, "drop :",
     "piece drops with increasing velocity, just like any normal object would drop under gravity."},
    {8, 50, 60, 110, 277, 120, "rotate+ :", "rotate the piece clockwise by 90°  (around the z-axis)"},
    {9, 50, 60, 110, 297, 120, "rotate- :", "rotate the piece counter clockwise by 90° (around the z-axis)"},
};

// Box x and width vary with the name's length but always add up to 135, where the button starts:
// 75 + 60, 65 + 70, 55 + 80, 60 + 75.
const Binding_Row advanced_rows[] = {
    {10, 75, 60, 135, 107, 120, "rotate y+ :",
     "rotate piece clockwise around y-axis. in normal brenix, this is by 180° resulting in flipping. in 3d brenix "
     "(cavelorn), this is by 90°."},
    {11, 75, 60, 135, 127, 120, "rotate y- :",
     "rotate piece counter-clockwise around y-axis. in normal brenix, this is by 180° resulting in flipping. in 3d "
     "brenix (cavelorn), this is by 90°."},
    {12, 75, 60, 135, 147, 120, "rotate x+ :",
     "rotate piece clockwise around x-axis. in normal brenix, this is by 180° resulting in flipping. in 3d brenix "
     "(cavelorn), this is by 90°."},
    {13, 75, 60, 135, 167, 120, "rotate x- :",
     "rotate piece counter-clockwise around x-axis. in normal brenix, this is by 180° resulting in flipping. in 3d "
     "brenix (cavelorn), this is by 90°."},
    {18, 75, 60, 135, 187, 120, "far left :", "move the piece to te far left side of the pit."},
    {19, 65, 70, 135, 207, 120, "far right :", "move the piece to te far right side of the pit."},
    {7, 75, 60, 135, 227, 120, "instant drop :",
     "use this key to instantly drop and lock the piece. this is usefull in low gravity modes and for extremely fast "
     "gameplay."},
    {15, 55, 80, 135, 247, 120, "hold piece :", "not implemented yet, sorry!"},
    {16, 55, 80, 135, 267, 120, "push piece :",
     "hold down this key and move the play-piece, to push other pieces around."},
    {17, 60, 75, 135, 287, 120, "jump up :", "hold down this key and move the play-piece, to jump over obstacles."},
    {14, 55, 80, 135, 307, 120, "gravity gun :",
     "if you press this key, any piece in the pit directly under your current play-piece will get lifted up and "
     "grabbed. you can then move around, rotate and drop again  that sucked up piece."},
};

// Two columns: the left boxes end at 95 (35 + 60), the right at 265 (205 + 60), each where its
// buttons start; records 22 to 29.
const Binding_Row interface_rows[] = {
    {22, 35, 60, 95, 117, 80, "left :", "left"},
    {23, 35, 60, 95, 137, 80, "right :", "right"},
    {24, 35, 60, 95, 157, 80, "up :", "up"},
    {25, 35, 60, 95, 177, 80, "down :", "down"},
    {26, 35, 60, 95, 197, 80, "enter :", "enter"},
    {27, 35, 60, 95, 217, 80, "pause :", "pause key. press this key or [PAUSE] to make a break."},
    {28, 205, 60, 265, 137, 80, "boss key :", "press this key to promtly exit the game (so called bos key)"},
    {29, 205, 60, 265, 117, 80, "record avi :",
     "records a video file in avi format. you must first choose a codec. i suggest picvideo motion jpeg codec. to "
     "stop recording, press this key again!"},
};

// Left column movements, right column rotations; the rotations' + records are 36, 37 and 38, their
// - records 39, 40 and 41, placed as pairs on screen.
const Binding_Row camera_rows[] = {
    {30, 25, 60, 85, 107, 100, "up :", nullptr},         {31, 25, 60, 85, 127, 100, "down :", nullptr},
    {34, 25, 60, 85, 147, 100, "left :", nullptr},       {35, 25, 60, 85, 167, 100, "right :", nullptr},
    {32, 25, 60, 85, 187, 100, "forward :", nullptr},    {33, 25, 60, 85, 207, 100, "backw. :", nullptr},
    {36, 215, 60, 275, 107, 100, "rotate x+ :", nullptr}, {39, 215, 60, 275, 127, 100, "rotate x- :", nullptr},
    {37, 215, 60, 275, 147, 100, "rotate y+ :", nullptr}, {40, 215, 60, 275, 167, 100, "rotate y- :", nullptr},
    {38, 215, 60, 275, 187, 100, "rotate z+ :", nullptr}, {41, 215, 60, 275, 207, 100, "rotate z- :", nullptr},
};

// which indexes e.timings for timing rows and e.sound_sliders for sound rows; the slider height of
// 25 is added where the rows are built.
struct Slider_Row {
    int which;
    int x, y, w;
    const char* label;
    const char* tooltip;
};

// Sliders step down 30 from y 105; lock delay sits at 135, second on screen though fourth in the
// table. Rows with a null tooltip get none.
const Slider_Row timing_rows[] = {
    {timing_entry_delay, 285, 105, 200, "entry delay (ARE)  [ms]",
     "entry delay is the time before a new piece enters the pit. during this time, you may already rotate and move "
     "the piece. the entry delay scales down with increasing levels. unit = milliseconds"},
    {timing_rotation_speed, 285, 165, 200, "rotation speed [°/s]",
     "rotation speed of the play-piece in degrees per second."},
    {timing_movement_speed, 285, 195, 200, "movement speed [blocks/s]",
     "piece movement speed in blocks per second. determines how fast smooth piece movements are performed. high "
     "values gives rapid, nearly step like movements. go high for fast paced gameplay."},
    {timing_lock_delay, 285, 135, 200, "lock delay [ms]", nullptr},
    {timing_auto_shift_delay, 285, 225, 200, "auto shift delay [ms]",
     "delay in milliseconds, before the hold down key auto repeats with \"key-repeat\" speed."},
    {timing_auto_shift_repeat, 285, 255, 200, "auto shift repeat [ms]",
     "if a key is held down, it will repeat (after the initial delay) with the specified speed in ms."},
    {timing_line_clear, 285, 285, 200, "line clear duration [ms]",
     "time in ms before a deleted line, square or color stride disappears. set to zero for no line kill blinking "
     "etc. and to maximise gameplay speed. the line clear duration scales down with increasing levels."},
};

// Every row has a tooltip, which build_sounds_tab sets without checking. On screen the order runs
// volume, decay, loops, delay, echoes, echo decay, echo delay (y 170 to 350).
const Slider_Row sound_rows[] = {
    {sound_gain, 20, 170, 245, "volume", "volume of this sound."},
    {sound_loops, 20, 230, 245, "loops", "specifies how often the sound is repeated."},
    {sound_decay, 20, 200, 245, "decay", "volume decay. zero = no decay"},
    {sound_delay, 20, 260, 245, "delay", "delay in milliseconds before the sound starts"},
    {sound_echoes, 20, 290, 245, "echos", "specifies how many echos are played"},
    {sound_echo_decay, 20, 320, 245, "echo decay", "how strong  the echo volume decays after each echo"},
    {sound_echo_delay, 20, 350, 245, "echo delay",
     "delay in milliseconds before the echo arrives back at the listener i.e. time of sound travel. big values = "
     "mountain echo, small value=concert hall."},
};

// start is the button's first toolkit colour index; index names the colour the button edits, and
// several buttons share one.
struct Colour_Row {
    int x, y, w, h;
    const char* label;
    bool border;
    Fl_Color start;
    int index;
};
// One shape can be drawn from two buttons with the same index: T is a 60 by 20 bar at (185, 110)
// plus a 20 by 20 square at (205, 90) above its middle, both index 6. The two "B" bars at x 45 and
// 545 share index 8.
const Colour_Row colour_rows[] = {
    {85, 50, 20, 80, "I", true, 6, 5},       {265, 110, 40, 20, "S", false, 2, 2},
    {125, 90, 40, 40, "O", true, 3, 4},      {185, 110, 60, 20, "T", false, 13, 6},
    {205, 90, 20, 20, nullptr, false, 13, 6}, {285, 90, 40, 20, nullptr, false, 2, 2},
    {345, 90, 40, 20, nullptr, false, 1, 1}, {365, 110, 40, 20, "Z", false, 1, 1},
    {425, 110, 20, 20, nullptr, false, 4, 3}, {445, 70, 20, 60, "J", false, 4, 3},
    {485, 70, 20, 60, "L", false, 92, 7},    {505, 110, 20, 20, nullptr, false, 92, 7},
    {85, 150, 80, 80, "4x4", true, 54, 10},  {185, 150, 160, 80, "4x8", true, 92, 11},
    {365, 150, 160, 160, "8x8", true, 94, 12}, {45, 50, 20, 280, "B", true, 7, 8},
    {545, 50, 20, 280, "B", true, 7, 8},
};


// A new group becomes the current one, so every widget made before its end() is added to it; the
// tab sits at y 25, below the tab strip.
void build_profile_tab(Profile_Editor_Widgets& e)
{
    e.profile_tab = new Fl_Group(0, 25, 750, 405, "Profile");
    Fl_Box* start_hint =
        new Fl_Box(75, 402, 600, 28, "if you have entered at least a name, you can press the START button:");
    start_hint->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE);
    e.select_photo = new Fl_Button(25, 204, 130, 25, "select a photo");
    e.select_photo->tooltip("click here to load an image file from your harddisk. only jpeg and targa files are "
                            "supported at the moment.");
    // Starts with the text "empty"; the name is drawn bold and shrinks to fit the 150 wide box.
    e.name_box = new Fitted_Label_Box(20, 45, 150, 20, "empty");
    e.name_box->labelfont(FL_HELVETICA_BOLD);
    e.name_box->align(FL_ALIGN_INSIDE);
    e.avatar_box = new Fl_Box(25, 64, 130, 130);
    e.avatar_box->box(FL_BORDER_BOX);
    e.country = new Fl_Choice(25, 269, 130, 25, "country (optional):");
    e.country->down_box(FL_BORDER_BOX);
    e.country->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    std::vector<std::string> names;
    // The country choice's item i is entry i of countries.
    for (const Country& c : countries)
        names.push_back(c.name);
    fill_menu_items(*e.country, names);
    e.name = top_left_input(new Fl_Input(170, 64, 250, 25, "nick-name :"));
    e.name->color(175);
    e.website = top_left_input(new Fl_Input(170, 109, 250, 25, "your website:"));
    e.website->tooltip("optional. add your website here. may it be a personal homepage, a blog or something else.");
    e.picture_link = top_left_input(new Fl_Input(170, 154, 250, 25, "picture link:"));
    e.picture_link->tooltip(
        "optional. here you may add a link to a larger picture. it will be displayed additional to your avatar image.");
    e.greetings = new Fl_Multiline_Input(170, 203, 250, 182, "greetings / signature:");
    top_left_input(e.greetings);
    e.greetings->textfont(FL_SCREEN);
    e.greetings->tooltip("here you can add some greetings or a signature, that is uploaded together with your "
                         "highscore (if you choose to upload some highscores).  the monospaced font \"terminal\"  is "
                         "used, so you may use some ASCII-art.");
    e.flag_box = new Fl_Box(40, 300, 100, 100);
    e.flag_box->box(FL_BORDER_BOX);
    e.name_hint = new Fl_Box(425, 66, 200, 20, "@4 please enter a name !");
    e.name_hint->color(39);
    e.name_hint->labelfont(FL_HELVETICA_BOLD);
    e.name_hint->labelcolor(FL_RED);
    e.name_hint->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    // Closing the group here keeps the next tab from being built inside this one.
    e.profile_tab->end();
}

void build_online_tab(Profile_Editor_Widgets& e)
{
    e.online_tab = new Fl_Group(0, 25, 750, 405, "Online");
    // Hidden, so at start only the profile tab, the one left visible, shows.
    e.online_tab->hide();
    // The three texts are complete before c_str is taken, because the tooltips keep only the
    // pointers.
    online_texts(0) = std::string("klick here to open the website ") + avatar_site_host + ".";
    online_texts(1) = std::string("klick on the button below to open the website ") + avatar_site_host +
                      ". this website allows you to create your own personal avatar.";
    online_texts(2) =
        std::string("the email is optional, but if you specify your email adress, your highscore becomes \"unique\", "
                    "i.e. you can distinguish it from others with possibly the same nickname. furthermore, you can "
                    "now track your success over time, edit / delete highscores and add comments.  your email adress "
                    "will not be made public, its kept private and is not used for any other purpose than ") +
        game_web_domain + " highscores and online functionality. it will not be given to third partys etc.";
    // The label points at the constant itself, which lives for the whole program.
    e.avatar_site = new Fl_Button(565, 220, 135, 25, avatar_site_host);
    e.avatar_site->tooltip(online_texts(0).c_str());
    e.avatar_site_picture = new Fl_Box(530, 63, 202, 152);
    e.avatar_site_picture->box(FL_BORDER_BOX);
    e.avatar_site_picture->tooltip(online_texts(1).c_str());
    Fl_Box* create = new Fl_Box(530, 39, 200, 20, "create your own Avatar:");
    create->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    e.email = top_left_input(new Fl_Input(25, 60, 250, 25, "email:"));
    e.email->color(223);
    e.email->tooltip(online_texts(2).c_str());
    e.password = new Fl_Secret_Input(25, 105, 250, 25, "password:");
    top_left_input(e.password);
    e.password->tooltip("the password is optional, but allows you to more easily edit online scores.");
    // These three check buttons are not kept in e; they start checked.
    check_button(25, 165, 250, 20, "check for updates")->set();
    check_button(25, 185, 250, 20, "notify about highscore comments")->set();
    new Fl_Box(25, 157, 30, 8, "(todo)");
    check_button(25, 205, 250, 20, "notify about new scores higher than yours")->set();
    e.online_tab->end();
}

void build_gameplay_tab(Profile_Editor_Widgets& e)
{
    e.gameplay_tab = new Fl_Group(0, 25, 750, 405, "Gameplay");
    e.gameplay_tab->hide();

    // framed_group's group stays current until the matching end(), so the check buttons made next
    // go into it.
    framed_group(15, 320, 200, 95, "helpers:");
    e.ghost_piece = check_button(25, 325, 92, 20, "ghost piece", "draw a ghost piece. helps in dropping the play-piece.");
    e.active_piece_border = check_button(25, 345, 145, 20, "active piece border",
                                         "draws a border around the active piece. helps you to identify the active "
                                         "piece and - in wiimote rotation mode - previews rotation.");
    e.preview_sound = check_button(25, 365, 170, 20, "piece preview sound fx",
                                   "if enabled, you will hear an acoustic piece preview (the piece sound effect) of "
                                   "the next piece.");
    e.preview_voice = check_button(25, 385, 170, 20, "piece preview voice",
                                   "if enabled, you will hear an acoustic piece preview (the piece name) of the next "
                                   "piece.");
    Fl_Group::current()->end();

    // Each radio group is closed before the next opens: the toolkit's radio buttons exclude their
    // siblings in one group, so without the end() the rotation and guide-line buttons would turn
    // each other off.
    framed_group(15, 55, 199, 75, "rotation system:");
    e.rotation_system[0] = radio_button(
        18, 56, 160, 20, "super rotation system",
        "pieces rotate around the center of mass. also, the flat side is down, making it a bit easier to slide over "
        "holes. this makes it easier for beginners to play, but might slow down gameplay at high gravity.");
    // The first choice of each radio group is set as the start value.
    e.rotation_system[0]->set();
    e.rotation_system[1] = radio_button(
        18, 76, 160, 20, "pelumo rotation system",
        "pieces have their flat side up and do not necessarily rotate around their center of mass. PRS is used in "
        "games like Brenix the skyvault 1,2,3 and Oskvar brenix. in Quillmarn, PRS is only roughly approximated.");
    e.rotation_system[2] = radio_button(18, 96, 160, 20, "future (not yet impl.)");
    Fl_Group::current()->end();

    framed_group(15, 150, 200, 75, "guide lines:");
    e.guide_lines[0] = radio_button(20, 156, 120, 20, "no guide line");
    e.guide_lines[0]->set();
    e.guide_lines[1] = radio_button(20, 176, 120, 20, "one guide line");
    e.guide_lines[2] = radio_button(20, 196, 120, 20, "grid");
    Fl_Group::current()->end();

    framed_group(15, 245, 200, 55, "piece movements::");
    e.movement[0] = radio_button(20, 251, 120, 20, "instantly",
                                 "if you press rotate or left / right, the piece will immediatly move. choose this if "
                                 "you go for speed.");
    e.movement[0]->set();
    e.movement[1] = radio_button(20, 271, 120, 20, "smooth",
                                 "piece rotates smoothly and glides left / right. good for better visual perception.");
    Fl_Group::current()->end();

    // Stays open to the tab's end; the playfield frame inside it is closed at once and stays
    // empty, so the inputs made next belong to the game-profile frame, though the playfield ones
    // are drawn over the playfield frame.
    framed_group(220, 55, 520, 360, "game profiles:");
    e.game_profile = choice(230, 65, 200, 25, "game profile");
    framed_group(240, 250, 200, 85, "playfield:");
    Fl_Group::current()->end();
    for (const Value_Input_Row& row : value_input_rows) {
        Fl_Value_Input* input = new Decimal_Input(row.x, row.y, row.w, 20, row.label);
        input->align(FL_ALIGN_RIGHT);
        if (row.tooltip)
            input->tooltip(row.tooltip);
        // Each input lands in its own slot of gp_inputs, whatever its row in the table.
        e.gp_inputs[row.input] = input;
    }
    e.gp_choices[gp_goal] = choice(240, 150, 150, 25, "goal");
    e.gp_choices[gp_piece_set] = choice(240, 175, 150, 25, "piece style");
    e.gp_choices[gp_environment] = choice(240, 125, 150, 25, "environment");
    e.gp_choices[gp_gravity_style] = choice(240, 200, 150, 25, "gravity style");
    e.gp_choices[gp_overall_style] = choice(240, 100, 150, 25, "overall style");
    // Filled only after every choice exists, since the filling reads e.gp_choices.
    fill_game_profile_menus(e);
    Fl_Box* note = e.game_profile_note = new Fl_Box(490, 249, 245, 116,
                              "please note: if you change the predefined game profiles, your online highscores might "
                              "not end up in the default highscore lists. press \"reset\" to revert to default values. ");
    note->box(FL_BORDER_BOX);
    note->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    e.game_profile_reset = new Fl_Button(545, 370, 80, 25, "reset");
    // Closes the game-profile frame; the next end() closes the tab.
    Fl_Group::current()->end();
    e.gameplay_tab->end();
}

void build_controls_tab(Profile_Editor_Widgets& e)
{
    e.controls_tab = new Fl_Group(0, 25, 750, 405, "Controls");
    e.controls_tab->hide();
    e.binding_set = choice(20, 40, 145, 25, "choose a Profile to change Controls:");
    std::vector<std::string> items;
    // Menu order is the table's order, so item i is binding_set_items[i].
    for (const Binding_Set_Item& item : binding_set_items)
        items.push_back(item.text);
    fill_menu_items(*e.binding_set, items);

    // The four groups made next become its pages; all but the first start hidden, so "Basic"
    // shows.
    e.control_tabs = new Fl_Tabs(20, 70, 710, 340);
    // The button has no label here. It is stored under the row's record, which must lie inside
    // e.binding_buttons.
    const auto binding_rows = [&](const Binding_Row* rows, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const Binding_Row& row = rows[i];
            action_box(row.box_x, row.y, row.box_w, row.name);
            Fl_Button* button = new Fl_Button(row.button_x, row.y, row.button_w, 18);
            button->align(FL_ALIGN_INSIDE);
            if (row.tooltip)
                button->tooltip(row.tooltip);
            e.binding_buttons[row.record] = button;
        }
    };

    Fl_Group* basic = new Fl_Group(20, 95, 710, 315, "Basic");
    binding_rows(basic_rows, std::size(basic_rows));
    // The legend for the + and - of the rotation rows.
    Fl_Box* plus = new Fl_Box(515, 188, 105, 13, "+ = clockwise");
    plus->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    Fl_Box* minus = new Fl_Box(518, 199, 105, 16, "- = counter-clockwise");
    minus->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    basic->end();

    Fl_Group* advanced = new Fl_Group(20, 95, 710, 315, "advanced");
    advanced->hide();
    binding_rows(advanced_rows, std::size(advanced_rows));
    // The timing sliders go into the advanced page, beside its bindings.
    for (const Slider_Row& row : timing_rows) {
        Fl_Value_Slider* slider = value_slider(row.x, row.y, row.w, 25, row.label);
        if (row.tooltip)
            slider->tooltip(row.tooltip);
        e.timings[row.which] = slider;
    }
    // Closed before the check buttons below, so the three drop-behaviour radios exclude only each
    // other.
    framed_group(285, 330, 200, 70, "drop behaviour:");
    e.drop_behaviour[0] = radio_button(290, 335, 160, 20, "fast drop",
                                       "piece moves down fast, about 1 unit per frame. but you can still move it "
                                       "around while it is dropping. good choice for beginners.");
    e.drop_behaviour[0]->set();
    e.drop_behaviour[1] = radio_button(290, 355, 160, 20, "instant drop, lock delay",
                                       "the piece drops instantly to the bottom, but is still movable at the bottom for "
                                       "a short period of time - the so called lock delay.");
    e.drop_behaviour[2] = radio_button(290, 375, 160, 20, "instant drop, instant lock",
                                       "the piece drops instantly to the floor and a new piece enters the arena "
                                       "immediately.");
    Fl_Group::current()->end();
    e.auto_push = check_button(495, 330, 92, 20, "auto push",
                               "if checked, the play-piece pushes other pieces in the arena, if the play-piece bumpes "
                               "into them. good for beginners - helps to correct miss-drops!");
    e.auto_jump = check_button(495, 350, 92, 20, "auto jump",
                               "if checked, the play-piece automatically jumps up. good for beginners, bad for "
                               "highspeed-gameplay");
    e.entry_delay_cancel = check_button(495, 370, 170, 20, "entry delay chanceling",
                                        "if enabled, the entry delay is stopped if you press any movement key. this "
                                        "allows for very fast gameplay, but also might disturb you rythm.");
    advanced->end();

    Fl_Group* interface = new Fl_Group(20, 95, 710, 315, "Interface");
    interface->hide();
    binding_rows(interface_rows, std::size(interface_rows));
    interface->end();

    Fl_Group* camera = new Fl_Group(20, 95, 710, 315, "Camera");
    camera->hide();
    binding_rows(camera_rows, std::size(camera_rows));
    camera->end();

    // The inner tabs close first, which makes the controls tab current again before it is closed.
    e.control_tabs->end();
    e.controls_tab->end();
}

void build_visuals_and_colors_tabs(Profile_Editor_Widgets& e)
{
    e.visuals_tab = new Fl_Group(0, 25, 740, 395, "Visuals");
    e.visuals_tab->hide();
    framed_group(25, 55, 210, 100, "visuals:");
    e.billboards = check_button(33, 84, 92, 20, "billboards", "(explosions, glows etc)");
    // The label is moved above the slider, inside the visuals frame.
    e.bevel = value_slider(36, 122, 184, 25, "block bevelation:");
    e.bevel->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    e.bevel->tooltip("amount of edge bevelation.");
    e.texture = check_button(33, 64, 72, 20, "texture", "show texture on the brenix - pieces?");
    Fl_Group::current()->end();
    e.visuals_tab->end();

    e.colors_tab = new Fl_Group(5, 30, 735, 390, "Colors");
    e.colors_tab->hide();
    // Each colour row becomes a flat or bordered button in its start colour.
    for (const Colour_Row& row : colour_rows) {
        Fl_Button* button = new Fl_Button(row.x, row.y, row.w, row.h, row.label);
        button->box(row.border ? FL_BORDER_BOX : FL_FLAT_BOX);
        button->color(row.start);
        // Only the 8x8 button, index 12, gets a selection colour.
        if (row.index == 12)
            button->selection_color(93);
        // Each button is stored with its index, so the two buttons of one shape both appear in
        // colour_buttons.
        e.colour_buttons.push_back({button, row.index});
    }
    e.colour_chooser = new Fl_Color_Chooser(85, 234, 200, 95, "label");
    e.colour_chooser->box(FL_DOWN_BOX);
    e.colour_chooser->color(49);
    e.colour_chooser->selection_color(49);
    e.colour_chooser->align(FL_ALIGN_CENTER);
    // The chooser reports only when the mouse is released, not while it is dragged.
    e.colour_chooser->when(FL_WHEN_RELEASE);
    e.colour_reset = new Fl_Button(275, 350, 64, 20, "reset");
    e.colors_tab->end();
}

void build_sounds_tab(Profile_Editor_Widgets& e)
{
    e.sounds_tab = new Fl_Group(5, 30, 740, 395, "Sounds Music");
    e.sounds_tab->hide();
    // The effects and music groups made next are its two pages; music starts hidden.
    e.sound_tabs = new Fl_Tabs(5, 30, 740, 395);

    e.effects_group = new Fl_Group(5, 55, 740, 370, "sound effects:");
    e.effects_group->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    e.sound_file = choice(20, 95, 245, 25, "sound file");
    // Menu item i is sound event name i, converted to UTF-8.
    fill_menu_items(*e.sound_file, utf8_names(option_tables().sound_event_names));
    e.wav_name = new Fl_File_Input(20, 131, 245, 34);
    e.choose_wav = new Fl_Button(270, 140, 64, 25, "choose");
    for (const Slider_Row& row : sound_rows) {
        Fl_Value_Slider* slider = value_slider(row.x, row.y, row.w, 25, row.label);
        // Set unconditionally, since every sound row has a tooltip.
        slider->tooltip(row.tooltip);
        e.sound_sliders[row.which] = slider;
    }
    e.play_sound = new Fl_Button(110, 380, 80, 20, "play sound");
    e.play_sound->tooltip("test current sound settings");
    e.effects_volume = value_slider(20, 65, 245, 25, "volume");
    e.effects_volume->tooltip("gobal sound effects volume");
    e.effects_group->end();

    e.music_group = new Fl_Group(5, 55, 740, 370, "background music:");
    e.music_group->align(FL_ALIGN_TOP | FL_ALIGN_LEFT);
    e.music_group->hide();
    e.music_volume = value_slider(20, 60, 260, 25, "volume");
    e.load_playlist = new Fl_Button(282, 135, 90, 20, "load playlist");
    e.load_playlist->tooltip("load a user defined playlist.");
    e.play_song = new Fl_Button(120, 285, 60, 20, "play");
    e.play_song->tooltip("test current sound settings");
    // Unlabelled; the music archive and playlist inputs above it carry the labels of this page.
    e.song = choice(20, 155, 260, 25, nullptr);
    e.cover = new Fl_Button(450, 105, 260, 260);
    e.cover->align(FL_ALIGN_INSIDE);
    e.playlist = new Fl_File_Input(20, 122, 260, 32);
    e.open_archive = new Fl_Button(282, 100, 90, 20, "open archive");
    e.music_archive = new Fl_File_Input(20, 88, 260, 32);
    new Fl_Box(311, 119, 30, 16, "or");
    e.song_file = new Fl_Box(20, 184, 260, 20);
    e.song_file->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
    e.song_description = new Fl_Box(20, 209, 260, 72);
    e.song_description->box(FL_THIN_DOWN_BOX);
    e.song_description->align(FL_ALIGN_WRAP | FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    e.music_help = help_view(20, 315, 415, 90, "help:");
    e.music_group->end();

    e.sound_tabs->end();
    e.sounds_tab->end();
}

} // namespace

// The tabs join whatever group is current when this is called, in this order; only the profile tab
// is left visible, so it shows first.
void build_profile_editor_tabs(Profile_Editor_Widgets& e)
{
    build_profile_tab(e);
    build_online_tab(e);
    build_gameplay_tab(e);
    build_controls_tab(e);
    build_visuals_and_colors_tabs(e);
    build_sounds_tab(e);
}
