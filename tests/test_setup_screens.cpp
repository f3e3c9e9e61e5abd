// The settings window drawn by the toolkit: every tab drawn into a picture (off the screen, so
// that the windows of other tests on the same X server cannot cover it), saved for a person to
// look at ("setup_settings_<tab>.png" in the working folder), with a few pixels checked.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Image_Surface.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tabs.H>
#include <FL/fl_draw.H>

#include "app/settings/Profiles_And_Settings.h"
#include "setup/Setup_UI.h"
#include "setup/Setup_World.h"
#include "tests/Display_Check.h"
#include "tests/Frame_Pixels.h"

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
    }

    // The window as the toolkit draws it (R, G, B, rows top first).
    std::vector<uint8_t> window_pixels(int& width, int& height)
    {
        Fl_Double_Window& window = *ui_->settings_window;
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
        Fl_Display_Device::display_device()->set_current();
        std::unique_ptr<Fl_RGB_Image> image(surface.image());
        std::vector<uint8_t> rgb(size_t(width) * height * 3);
        if (!image || image->w() != width || image->h() != height || image->d() != 3)
            return {};
        const uint8_t* pixels = reinterpret_cast<const uint8_t*>(image->data()[0]);
        const int line = image->ld() ? image->ld() : width * 3;
        for (int y = 0; y < height; ++y)
            std::memcpy(&rgb[size_t(y) * width * 3], pixels + size_t(y) * line, size_t(width) * 3);
        return rgb;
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
};

// Pixels in a rectangle of the window that are dark (text, marks) or the toolkit's grey.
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
        EXPECT_GT(dark_pixels(rgb, width, 340, 440, 410, 458), 20);
        EXPECT_LT(dark_pixels(rgb, width, 340, 440, 410, 458), 70 * 18 / 2);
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
