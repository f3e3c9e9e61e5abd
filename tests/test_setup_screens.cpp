// The settings window on the X server: every tab shown, drawn and saved as a picture for a person
// to look at ("setup_settings_<tab>.png" in the working folder), with a few pixels checked.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include <FL/Fl.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Tabs.H>
#include <FL/x.H>

#include "app/settings/Profiles_And_Settings.h"
#include "setup/Setup_UI.h"
#include "setup/Setup_World.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"
#include "tests/X11_Client.h"

namespace {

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
        Setup_Seams seams;
        seams.work_area = [] { return Work_Area{0, 0, 1280, 1024}; };
        seams.display_modes = [] {
            Display_Modes modes;
            modes.kind = Display_Modes::Kind::listed;
            modes.sizes = {{1280, 1024}, {1024, 768}, {800, 600}};
            return modes;
        };
        ui_ = std::make_unique<Setup_UI>(*settings_, restart_, [] { return std::string("/nonexistent"); }, seams);
        ui_->refresh(&world_);
        ui_->open_settings_window();
    }
    void TearDown() override
    {
        if (ui_)
            ui_->settings_window->hide();
        Fl::check();
    }

    // Lets the toolkit draw the window, then reads it from the X server (rows top first).
    std::vector<uint8_t> window_pixels(int& width, int& height)
    {
        Fl_Double_Window& window = *ui_->settings_window;
        for (int i = 0; i < 50 && !window.visible(); ++i) {
            Fl::check();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        window.redraw();
        for (int i = 0; i < 5; ++i) {
            Fl::check();
            Fl::flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return x11_.pixels_rgb(fl_xid(&window), width, height);
    }

    void save(const std::vector<uint8_t>& rgb, int width, int height, const std::string& name)
    {
        Frame frame;
        frame.width = width;
        frame.height = height;
        frame.rgb.resize(rgb.size());
        for (int y = 0; y < height; ++y)
            std::memcpy(&frame.rgb[size_t(height - 1 - y) * width * 3], &rgb[size_t(y) * width * 3], size_t(width) * 3);
        save_png(frame, "setup_settings_" + name + ".png");
    }

    std::unique_ptr<Profiles_And_Settings> settings_ = std::make_unique<Profiles_And_Settings>();
    uint8_t restart_ = 0;
    Listing_World world_;
    std::unique_ptr<Setup_UI> ui_;
    X11_Client x11_;
};

// Dark pixels (text, marks) in a rectangle of the window.
int dark_pixels(const std::vector<uint8_t>& rgb, int width, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
            count += p[0] < 80 && p[1] < 80 && p[2] < 80;
        }
    return count;
}

} // namespace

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
        // The bold "OK" label below the tabs, text in the tab's upper part.
        EXPECT_GT(dark_pixels(rgb, width, 340, 440, 410, 458), 20);
        EXPECT_GT(dark_pixels(rgb, width, 5, 40, 745, 200), 100);
    }
}

TEST_F(Setup_Screens, TheFullScreenMarkFollowsTheProfile)
{
    Settings_Widgets& s = ui_->game_settings;
    s.tabs->value(s.display);
    int width = 0, height = 0;
    settings_->current_profile().full_screen = 0;
    ui_->refresh(&world_);
    const int unchecked = dark_pixels(window_pixels(width, height), 750, 27, 72, 42, 88);
    settings_->current_profile().full_screen = 1;
    ui_->refresh(&world_);
    const int checked = dark_pixels(window_pixels(width, height), 750, 27, 72, 42, 88);
    EXPECT_GT(checked, unchecked + 10) << unchecked << " " << checked;
}
