// The settings window drawn by the toolkit: every tab drawn into a picture (off the screen, so
// that the windows of other tests on the same X server cannot cover it), saved for a person to
// look at ("setup_settings_<tab>.png" in the working folder), with a few pixels checked.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Group.H>
#include <FL/fl_draw.H>
#include <SDL.h>

#include "settings/Profiles_And_Settings.h"
#include "setup/Setup_UI.h"
#include "setup/Setup_World.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/Test_Files.h"

namespace {

// Fixed answers for the setup screens: two device names with "&" and "/", the same names as HTML
// with "&" written as "&amp;", a joystick line, and do-nothing stubs for reopening the device and
// setting the volume.
struct Listing_World : Setup_World {
    void reopen_audio_device(const std::string&) override {}
    std::vector<std::string> audio_device_names() override { return {"Speakers & Co", "USB/Headset"}; }
    std::string audio_devices_html() override
    {
        return "available openAL audio devices:<br><ul><li>Speakers &amp; Co (default)</li>\n<li>USB/Headset</li>\n</ul>";
    }
    std::string joysticks_html() override { return "<b>no joysticks found.</b>"; }
    void set_effects_volume(float) override {}
};

class Setup_Screens : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display_for_test())
            return;
        // The seams give the UI a 1280 x 1024 work area, three listed display sizes and files read
        // from the source folder; read_data reports failure when a file comes back empty or
        // missing.
        Setup_Seams seams;
        seams.work_area = [] { return Work_Area{0, 0, 1280, 1024}; };
        seams.display_modes = [] {
            Display_Modes modes;
            modes.kind = Display_Modes::Kind::listed;
            modes.sizes = {{1280, 1024}, {1024, 768}, {800, 600}};
            return modes;
        };
        seams.read_data = [](const std::string& name, std::vector<uint8_t>& bytes) {
            bytes = read_bytes(std::string(QM_SOURCE_DIR) + "/" + name);
            return !bytes.empty();
        };
        // The profile folder is "/nonexistent", so nothing on disk is found there.
        ui_ = std::make_unique<Setup_UI>(*settings_, restart_, [] { return std::string("/nonexistent"); }, seams);
        // Fills the widgets from the settings and from the listing world before any test draws
        // them.
        ui_->refresh(&world_);
    }

    // The window as the toolkit draws it (R, G, B, rows top first).
    std::vector<uint8_t> window_pixels(int& width, int& height) { return pixels_of(*ui_->settings_window, width, height); }
    // Returns an empty vector when the surface's image is missing, has another size or has a depth
    // other than 3, so callers that check the size fail on the first assertion.
    std::vector<uint8_t> pixels_of(Fl_Double_Window& window, int& width, int& height)
    {
        width = window.w();
        height = window.h();
        Fl_Image_Surface surface(width, height);
        surface.set_current();
        // The window is not shown (the toolkit would draw nothing of it): its background, then
        // each of its widgets in its place.
        fl_color(window.color());
        fl_rectf(0, 0, width, height);
        for (int i = 0; i < window.children(); ++i)
            surface.draw(window.child(i), window.child(i)->x(), window.child(i)->y());
        // Drawing goes back to the display before the image is read, so later drawing does not
        // land on the surface.
        Fl_Display_Device::display_device()->set_current();
        std::unique_ptr<Fl_RGB_Image> image(surface.image());
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        if (!image || image->w() != width || image->h() != height || image->d() != 3)
            return {};
        const uint8_t* pixels = reinterpret_cast<const uint8_t*>(image->data()[0]);
        // A zero ld means packed rows: at 750 wide, each row is 2250 bytes.
        const int line = image->ld() ? image->ld() : width * 3;
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgb[size_t(y) * width * 3], pixels + size_t(y) * line, size_t(width) * 3);
        return rgb;
    }

    // The frame takes rows bottom first, so row y goes to row height - 1 - y: with 465 rows, row 0
    // lands at 464.
    void save(const std::vector<uint8_t>& rgb, int width, int height, const std::string& name,
              const std::string& prefix = "setup_settings_")
    {
        Frame frame;
        frame.width = width;
        frame.height = height;
        frame.rgb.resize(rgb.size());
        for (int y = 0; y < height; ++y)
            std::memcpy(&frame.rgb[size_t(height - 1 - y) * width * 3], &rgb[size_t(y) * width * 3], size_t(width) * 3);
        save_png(frame, prefix + name + ".png");
    }

    // Declared before ui_, which is built on *settings_; members are destroyed in reverse order,
    // so the settings outlive the UI.
    std::unique_ptr<Profiles_And_Settings> settings_ = std::make_unique<Profiles_And_Settings>();
    // Handed to the UI along with the settings; these tests never read it.
    uint8_t restart_ = 0;
    Listing_World world_;
    std::unique_ptr<Setup_UI> ui_;
};

// Pixels in a rectangle of the window that are dark (text, marks) or the toolkit's grey.
int dark_pixels(const std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1)
{
    // The rectangle is half-open, [x0, x1) by [y0, y1), and must lie inside the picture, since no
    // bounds are checked.
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            count += p[0] < 80 && p[1] < 80 && p[2] < 80;
        }
    return count;
}
// Counts only exact greys from 151 to 229, so white, black and coloured pixels are left out.
int grey_pixels(const std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            count += p[0] == p[1] && p[1] == p[2] && p[0] > 150 && p[0] < 230;
        }
    return count;
}

} // namespace

// Each of the five settings tabs is selected in turn, then drawn, saved and checked.
TEST_F(Setup_Screens, EveryTabIsDrawn)
{
    Settings_Widgets& s = ui_->game_settings;
    const struct {
        const char* name;
        Fl_Group* tab;
    } tabs[] = {{"general", s.general}, {"display", s.display}, {"audio", s.audio}, {"joystick", s.joystick},
                {"credits", s.credits}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.name);
        s.tabs->value(t.tab);
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = window_pixels(width, height);
        ASSERT_EQ(width, 750);
        ASSERT_EQ(height, 465);
        save(rgb, width, height, t.name);
        // The toolkit's grey below the tabs, with the bold "OK" label; text in the tab.
        EXPECT_GT(grey_pixels(rgb, width, 0, 430, width, height), width * (height - 430) / 2);
        // The "OK" area is 70 x 18, or 1260 pixels: more than 20 dark pixels shows text, and fewer
        // than 630 rules out a filled dark box.
        EXPECT_GT(dark_pixels(rgb, width, 340, 440, 410, 458), 20);
        EXPECT_LT(dark_pixels(rgb, width, 340, 440, 410, 458), 70 * 18 / 2);
        EXPECT_GT(dark_pixels(rgb, width, 5, 40, 745, 200), 100);
    }
}

// The full-screen box lies in the 15 x 16 rectangle at (27, 72); setting the mark must add more
// than 10 dark pixels to it.
TEST_F(Setup_Screens, TheFullScreenMarkFollowsTheProfile)
{
    Settings_Widgets& s = ui_->game_settings;
    s.tabs->value(s.display);
    int width = 0, height = 0;
    settings_->current_profile().full_screen = 0;
    ui_->refresh(&world_);
    // The width 750 is passed as given rather than taken from the picture.
    const int unchecked = dark_pixels(window_pixels(width, height), 750, 27, 72, 42, 88);
    settings_->current_profile().full_screen = 1;
    ui_->refresh(&world_);
    const int checked = dark_pixels(window_pixels(width, height), 750, 27, 72, 42, 88);
    EXPECT_GT(checked, unchecked + 10) << unchecked << " " << checked;
}

TEST_F(Setup_Screens, EveryProfileEditorTabIsDrawn)
{
    Player_Profile& p = settings_->current_profile();
    std::strcpy(p.online.name, "Ann");
    std::strcpy(p.online.country, "AG");
    // A picture for the avatar: red above, blue below, so that an upside-down copy shows.
    p.online.avatar_present = 1;
    // Rows above 64 become red (220, 0, 0) and the rest blue (0, 0, 220).
    for (int y = 0; y < avatar_size; ++y)
        for (int x = 0; x < avatar_size; ++x) {
            uint8_t* px = &p.online.avatar[(size_t(y) * avatar_size + size_t(x)) * 3];
            px[0] = y < 64 ? 220 : 0;
            px[1] = 0;
            px[2] = y < 64 ? 0 : 220;
        }
    // The binding labels are SDL's key names, which SDL's video part fills in.
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // Refreshed while SDL's video part is running, so that the key names are filled in; SDL is
    // shut down again right after.
    ui_->refresh(&world_);
    SDL_Quit();
    Profile_Editor_Widgets& e = ui_->profile_editor;
    const struct {
        const char* name;
        Fl_Group* tab;
    } tabs[] = {{"profile", e.profile_tab},   {"online", e.online_tab}, {"gameplay", e.gameplay_tab},
                {"controls", e.controls_tab}, {"visuals", e.visuals_tab}, {"colors", e.colors_tab},
                {"sounds", e.sounds_tab}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.name);
        e.tabs->value(t.tab);
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = pixels_of(*ui_->setup_window, width, height);
        ASSERT_EQ(width, 750);
        ASSERT_EQ(height, 465);
        save(rgb, width, height, t.name, "setup_profile_");
        EXPECT_GT(dark_pixels(rgb, width, 5, 40, 745, 400), 100);
        // Only the profile tab shows the avatar: at 90 across, row 84 (20 into the box) must be
        // red, and row 174 (110 into the box) must be blue.
        if (std::string(t.name) == "profile") {
            // The avatar box (25, 64, 130 x 130) holds the picture the right way up.
            const uint8_t* top = &rgb[(size_t(64 + 20) * width + 90) * 3];
            const uint8_t* bottom = &rgb[(size_t(64 + 110) * width + 90) * 3];
            EXPECT_GT(top[0], 150);
            EXPECT_LT(top[2], 60);
            EXPECT_GT(bottom[2], 150);
            EXPECT_LT(bottom[0], 60);
        }
    }
    // The two inner tab sets' other pages.
    e.tabs->value(e.controls_tab);
    const struct {
        const char* name;
        Fl_Tabs* tabs;
        int page;
    } pages[] = {{"controls_advanced", e.control_tabs, 1}, {"controls_interface", e.control_tabs, 2},
                 {"controls_camera", e.control_tabs, 3},   {"sounds_music", e.sound_tabs, 1}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.name);
        // The outer tab that holds the inner tab set is selected first, so the inner page is the
        // one that gets drawn.
        e.tabs->value(page.tabs == e.control_tabs ? e.controls_tab : e.sounds_tab);
        // Pages are picked by child index: pages 1 to 3 of the control tabs and page 1 of the
        // sound tabs.
        page.tabs->value(page.tabs->child(page.page));
        int width = 0, height = 0;
        const std::vector<uint8_t> rgb = pixels_of(*ui_->setup_window, width, height);
        save(rgb, width, height, page.name, "setup_profile_");
        EXPECT_GT(dark_pixels(rgb, width, 5, 40, 745, 400), 100);
    }
}

// Texts fit where they are drawn: the longest name (15 wide letters) above the avatar, the
// largest number each game-profile input takes, and every line of the note beside them.
TEST_F(Setup_Screens, TextsFitTheirBoxes)
{
    Profile_Editor_Widgets& e = ui_->profile_editor;
    // Fifteen "W"s make the widest name the field is tested with.
    std::strcpy(settings_->current_profile().online.name, "WWWWWWWWWWWWWWW");
    ui_->refresh(&world_);
    e.tabs->value(e.profile_tab);
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = pixels_of(*ui_->setup_window, width, height); // draws the box
    save(rgb, width, height, "long_name", "setup_profile_");
    // The name is measured in the label's own font at the size the UI chose; it must fit within
    // the box less 4 pixels and stay at size 8 or more.
    fl_font(e.name_box->labelfont(), e.name_box->labelsize());
    EXPECT_LE(fl_width(e.name_box->label()), e.name_box->w() - 4) << "the name at size " << e.name_box->labelsize();
    EXPECT_GE(e.name_box->labelsize(), 8) << "still readable";

    for (int i = 0; i < gp_input_count; ++i) {
        Fl_Value_Input* input = e.gp_inputs[i];
        SCOPED_TRACE(input->label());
        // format writes the text of the current value, so the input is set to its maximum,
        // formatted, then set back to the value it showed, leaving the widget as it was.
        char widest[128];
        const double shown = input->value();
        input->value(input->maximum());
        input->format(widest);
        input->value(shown);
        fl_font(input->textfont(), input->textsize());
        // Six pixels are kept spare beyond the widest text, inside the width left by the inner
        // input's frame.
        EXPECT_LE(fl_width(widest) + 6, input->w() - Fl::box_dw(input->input.box())) << widest;
    }

    Fl_Box* note = e.game_profile_note;
    fl_font(note->labelfont(), note->labelsize());
    int text_w = note->w() - Fl::box_dw(note->box());
    int text_h = 0;
    // With text_w set, fl_measure wraps the note at that width and returns the wrapped height in
    // text_h.
    fl_measure(note->label(), text_w, text_h);
    EXPECT_LE(text_h, note->h() - Fl::box_dh(note->box())) << "the note's last line";
    // The note must also end inside the gameplay tab's right edge.
    EXPECT_LE(note->x() + note->w(), e.gameplay_tab->x() + e.gameplay_tab->w());
}

TEST_F(Setup_Screens, TheKeyboardIsDrawn)
{
    int width = 0, height = 0;
    const std::vector<uint8_t> rgb = pixels_of(*ui_->keyboard_window, width, height);
    // The keyboard window has a fixed size of 792 x 201.
    ASSERT_EQ(width, 792);
    ASSERT_EQ(height, 201);
    save(rgb, width, height, "keyboard", "setup_");
    // The caps are drawn: the "SPACE" bar (145, 170, 205 x 25) holds text.
    EXPECT_GT(dark_pixels(rgb, width, 150, 172, 345, 193), 20);
}
