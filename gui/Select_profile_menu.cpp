// The profile menu: the four profile slots with a details panel, "Setup" and "Quit".
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "base/Shared_Helpers.h"
#include "settings/Profiles_And_Settings.h"
#include "gui/Glm_Widget.h"
#include "gui/Menu_Flow.h"
#include "gui/Menu_Frame.h"
#include "gui/Rich_Text.h"
#include "render/glFont.h"

namespace imgui {

namespace {

// Only 0 to 9 get a leading zero: 7 gives "07", while 12 stays "12" and -3 stays "-3".
std::string two_digits(int32_t value)
{
    return (value >= 0 && value < 10 ? "0" : "") + to_string(value);
}

} // namespace

// "05.03.2009 - 07:04": day, month, hour and minute with two digits, the year as stored.
std::string creation_date_text(const int32_t date[5])
{
    // The stored order is year, month, day, hour, minute, so {2009, 3, 5, 7, 4} prints day first
    // as shown above.
    return two_digits(date[2]) + "." + two_digits(date[1]) + "." + to_string(date[0]) + " - " + two_digits(date[3]) +
           ":" + two_digits(date[4]);
}

Select_profile_menu::Select_profile_menu(Menu_Flow& flow) : flow_(flow) {}

void Select_profile_menu::forget_textures()
{
    // With the texture name at zero the next details drawing uploads the avatar again.
    avatar_texture_ = 0;
    uploaded_ = nullptr;
}

void Select_profile_menu::run(Gui& gui, float gui_alpha, int x, int y, SDL_Event& event)
{
    const float a = alpha * gui_alpha;
    if (a < 0.01f)
        return;
    Menu_Frame frame(gui, *this, event, a);
    const int lh = frame.line_height;
    const int left = slid_in_from_right(gui, x);
    // The panel is never narrower than 200 pixels, also in the first frame before any layout is
    // known.
    panel_width = std::max(panel_width, 200);
    frame.panel(left, y, panel_width, panel_height, "SELECT YOUR PROFILE:");

    const int step = item_height * 3 / 2;
    frame.column(left + 2 * lh, y - item_height - step, step, item_height, content_width);
    // The slots come first so their items take the ids 0 to profile_count - 1, which the details
    // check below relies on.
    run_profile_entries(frame);
    if (frame.button("Setup", "Opens the SETUP Menu.\nHere you can adjust\naudio, video and other settings."))
        flow_.host.show_settings_window();
    if (frame.button("Quit", "Exit the Game.\nBoss key for quick exit is F1."))
        flow_.host.quit();
    // The id of "Quit" is kept so that Escape can move the highlight to it.
    const int quit = frame.last_id();

    panel_width = std::max(200, content_width + 40 + 2 * lh);
    panel_height = std::max(panel_height, y - (frame.last_y() - item_height / 2));

    // The details panel stands right of the menu, moved down one step per slot so that it lines up
    // with the highlighted slot.
    if (hot >= 0 && hot < profile_count) {
        const Kept_Clear_Drawing kept(gui);
        draw_profile_details(gui, hot, left + panel_width + 20, y - 50 - step * hot, a);
    }

    // Escape highlights "Quit"; on "Quit" it quits.
    if (frame.escape()) {
        // The first Escape only highlights "Quit"; a second one while it is highlighted quits.
        if (hot == quit) {
            flow_.host.quit();
            return;
        }
        hot = quit;
    }
}

void Select_profile_menu::run_profile_entries(Menu_Frame& frame)
{
    Profiles_And_Settings& settings = flow_.settings();
    for (int slot = 0; slot < profile_count; ++slot) {
        Player_Profile& profile = settings.profiles[slot];
        const std::string name = field_text(profile.online.name);
        // The slot's greetings text is its tooltip.
        if (frame.button(name.empty() ? "-- empty --" : name, field_text(profile.online.greetings))) {
            settings.current_profile_index = slot;
            flow_.push(flow_.start_menu);
            if (name.empty()) {
                // A slot never created gets defaults and a creation stamp; one with a creation
                // time but no name keeps its settings.
                if (profile.online.creation_seconds == 0) {
                    // Setup done before the first profile (screen, sleep, console) stays.
                    profile.set_defaults_keeping_machine_settings();
                    stamp_profile_creation(profile);
                }
                // The answer is stored by slot through the current settings when it comes, not
                // through the profile reference of this frame.
                flow_.host.ask_text("Please enter your name:",
                                    [this, slot](const std::string& text) {
                                        set_profile_name(flow_.settings(), slot, text);
                                    });
            }
            // The clicked slot skips the highlight handling below.
            continue;
        }
        // Highlighting a profile makes it current; an empty slot holds none to make current.
        if (frame.last_hot() && hot != last_reacted) {
            if (!name.empty())
                settings.current_profile_index = slot;
            last_reacted = hot;
        }
    }
}

void Select_profile_menu::draw_profile_details(Gui& gui, int slot, int x, int y, float a)
{
    Gui_Draw& gfx = gui.gfx();
    glFont& font = gui.font();
    const Player_Profile& profile = flow_.settings().profiles[slot];
    const int lh = font.line_height();
    // The box is sized by the text height measured in the previous frame, plus 12.
    const int h = details_height_ + 12;

    gfx.texturing(false);
    gfx.color(0.0f, 0.0f, 0.0f, 0.6f * a);
    gfx.begin(Gui_Primitive::polygon);
    // The same rounded outline is drawn twice: filled at 60% black, then as a white border, from x
    // - 10 to x + 360.
    emit_rounded_rect(gfx, x - 10, y - h - 10, x + 360, y + 10, 10, 8);
    gfx.end();
    gfx.color(1.0f, 1.0f, 1.0f, a);
    gfx.begin(Gui_Primitive::line_loop);
    emit_rounded_rect(gfx, x - 10, y - h - 10, x + 360, y + 10, 10, 8);
    gfx.end();

    int line_y = y - lh;
    auto title = [&](const std::string& text) {
        gfx.texturing(true);
        gfx.color(1.0f, 1.0f, 1.0f, a);
        // The title is centred on x + 175, the middle of the text area, and underlined from x + 10
        // to x + 340.
        gfx.print(font, x + 175 - font.text_width(text) / 2, line_y, text);
        gfx.texturing(false);
        gfx.begin(Gui_Primitive::lines);
        gfx.vertex(static_cast<float>(x + 10), static_cast<float>(line_y - 2));
        gfx.vertex(static_cast<float>(x + 340), static_cast<float>(line_y - 2));
        gfx.end();
        line_y -= lh + 4;
    };
    auto line = [&](const std::string& text) {
        gfx.texturing(true);
        gfx.color(1.0f, 1.0f, 1.0f, a);
        gfx.print(font, x + 10, line_y, text);
        line_y -= lh;
    };

    if (profile.online.creation_seconds == 0) {
        line("-- empty profile --");
        line("Please press [enter] to create a new profile.");
    } else {
        title("-- Profile Details --");
        const uint32_t avatar_present = profile.online.avatar_present;
        if (avatar_present) {
            const uint8_t* pixels = profile.online.avatar;
            // The avatar is uploaded again only when its pixels moved or the texture was dropped.
            if (pixels != uploaded_ || avatar_texture_ == 0) {
                gfx.upload_rgb(avatar_texture_, pixels, avatar_size, avatar_size);
                uploaded_ = pixels;
            }
            gfx.color(1.0f, 1.0f, 1.0f, a);
            // The 64 by 64 avatar sits at the box's right edge, its top level with the current
            // line's top.
            gfx.textured_quad(avatar_texture_, static_cast<float>(x + 340 - 64), static_cast<float>(line_y - 64 + lh),
                              static_cast<float>(x + 340), static_cast<float>(line_y + lh));
        }
        // The record is packed: the date is read by bytes.
        int32_t stamp[5];
        // The five int32 values are copied from their byte offset into an aligned array before
        // use.
        std::memcpy(stamp, reinterpret_cast<const uint8_t*>(&profile.online) + offsetof(Profile_online, creation_date),
                    sizeof stamp);
        line(field_text(profile.online.name));
        line("created: " + creation_date_text(stamp));
        // After the name and date, the lines continue below the avatar so that they do not run
        // into it.
        if (avatar_present && line_y > y - 64 - lh)
            line_y = y - 64 - lh;
        line("email  : " + field_text(profile.online.email));
        line("country: " + field_text(profile.online.country));
        line("picture: " + field_text(profile.online.picture_link));
        line("website: " + field_text(profile.online.website));
        line("greetings: ");
        int greetings_height = 0;
        gfx.color(1.0f, 1.0f, 1.0f, a);
        // Rich_Text takes the first line's top, so it starts one line height above the baseline in
        // line_y; its column is 330 pixels wide.
        Rich_Text(gfx, font, x + 10, line_y + lh, 350 - 20, field_text(profile.online.greetings), greetings_height);
        line_y -= greetings_height;
    }
    gfx.texturing(true);
    // The height used is kept to size the box in the next frame.
    details_height_ = y - line_y;
}

} // namespace imgui
