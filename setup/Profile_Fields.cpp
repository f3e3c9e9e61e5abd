// The profile editor's field callbacks and fills: texts, password, flags, game profiles,
// binding sets and timings, colours, sound events.
//
// Sections: texts between the toolkit and the game; connecting the callbacks; the fills.
#include "setup/Setup_UI.h"

#include <cmath>
#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Check_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Color_Chooser.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Round_Button.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/Fl_Tabs.H>
#include <FL/Fl_Value_Input.H>
#include <FL/Fl_Value_Slider.H>

#include "base/Md5.h"
#include "settings/Option_Tables.h"
#include "settings/Profiles_And_Settings.h"
#include "platform/Clipboard.h"
#include "setup/Menu_Items.h"
#include "setup/Message_Box.h"
#include "setup/Setup_World.h"
#include "setup/Widget_Builders.h"

// ---- texts between the toolkit and the game -------------------------------------------------

std::string latin1_to_utf8(const std::string& latin1)
{
    std::string out;
    for (const char c : latin1) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    return out;
}

namespace {

// The widget's text into a zero-terminated Latin-1 field, cut to the field's size.
template <size_t N>
void store_text(char (&field)[N], const char* text)
{
    const std::string latin1 = platform::utf8_to_latin1(text ? text : "", N - 1, true);
    std::memset(field, 0, N);
    std::memcpy(field, latin1.data(), latin1.size());
}

template <size_t N>
std::string shown_text(const char (&field)[N])
{
    return latin1_to_utf8(std::string(field, strnlen(field, N)));
}

Setup_UI& ui_of(Fl_Widget* w) { return Setup_UI::of(w); }

float valuator_float(Fl_Widget* w) { return static_cast<float>(valuator_value(*static_cast<Fl_Valuator*>(w))); }

int32_t valuator_int(Fl_Widget* w) { return static_cast<int32_t>(valuator_value(*static_cast<Fl_Valuator*>(w))); }

void* data_of(int value) { return reinterpret_cast<void*>(intptr_t(value)); }
int int_of(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

// The chosen sound event, or null when no item is chosen.
Sound_Event* chosen_sound(Setup_UI& ui)
{
    const int item = ui.profile_editor.sound_file->value();
    if (item < 0 || item >= sound_event_count)
        return nullptr;
    return &ui.profile().sounds[item];
}

int32_t Game_Profile::*const gp_input_fields[gp_input_count] = {
    &Game_Profile::width,  &Game_Profile::height,       &Game_Profile::depth,        &Game_Profile::colors,
    &Game_Profile::stride_length, &Game_Profile::square_bonus, &Game_Profile::delete_lines, &Game_Profile::fuse_size,
};
int32_t Game_Profile::*const gp_choice_fields[gp_choice_count] = {
    &Game_Profile::goal, &Game_Profile::piece_set, &Game_Profile::environment, &Game_Profile::gravity_style,
    &Game_Profile::overall_style,
};

// Binding-set timings: the field and the factor from stored to shown.
struct Timing_Field {
    float Binding_Set::*field;
    double shown_per_stored;
};
const Timing_Field timing_fields[timing_count] = {
    {&Binding_Set::entry_delay, 1000}, {&Binding_Set::rotation_speed, 1},    {&Binding_Set::movement_speed, 1},
    {&Binding_Set::lock_delay, 1000},  {&Binding_Set::auto_shift_delay, 1000}, {&Binding_Set::auto_shift_repeat, 1000},
    {&Binding_Set::line_clear_duration, 1000},
};

template <class T>
std::vector<std::string> utf8_names(const T& names)
{
    std::vector<std::string> out;
    for (const char* name : names)
        out.push_back(latin1_to_utf8(name));
    return out;
}

// Flags edited by check buttons, one byte each.
uint8_t Player_Profile::*const flag_fields[] = {&Player_Profile::ghost_piece, &Player_Profile::active_piece_border,
                                                &Player_Profile::preview_sound, &Player_Profile::preview_voice,
                                                &Player_Profile::textures};

// The value a stored float shows on a slider: a stored value that is not a number shows the
// slider's low end (setting NaN would leave the slider undefined).
double shown(float stored, double factor)
{
    return std::isnan(stored) ? 0.0 : double(stored) * factor;
}

} // namespace

// ---- connecting the callbacks ---------------------------------------------------------------

void Setup_UI::connect_profile_callbacks()
{
    Profile_Editor_Widgets& e = profile_editor;

    // "Profile" and "Online" texts.
    e.name->callback([](Fl_Widget* w, void*) { ui_of(w).name_changed(); });
    e.email->callback([](Fl_Widget* w, void*) {
        store_text(ui_of(w).profile().online.email, static_cast<Fl_Input*>(w)->value());
    });
    e.website->callback([](Fl_Widget* w, void*) {
        store_text(ui_of(w).profile().online.website, static_cast<Fl_Input*>(w)->value());
    });
    e.picture_link->callback([](Fl_Widget* w, void*) {
        store_text(ui_of(w).profile().online.picture_link, static_cast<Fl_Input*>(w)->value());
    });
    e.greetings->callback([](Fl_Widget* w, void*) {
        store_text(ui_of(w).profile().online.greetings, static_cast<Fl_Input*>(w)->value());
    });
    // Only the digest of the whole text as typed is kept; an empty field means no password
    // (not the digest of "").
    e.password->callback([](Fl_Widget* w, void*) {
        char(&digest)[33] = ui_of(w).profile().online.password_md5;
        const std::string text = static_cast<Fl_Input*>(w)->value();
        std::memset(digest, 0, sizeof digest);
        if (!text.empty())
            Md5::hex_digest(reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size()), digest);
    });
    e.country->callback([](Fl_Widget* w, void*) {
        const int item = static_cast<Fl_Choice*>(w)->value();
        if (item >= 0 && item < int(std::size(countries)))
            ui_of(w).set_country(countries[item].code);
    });
    e.select_photo->callback([](Fl_Widget* w, void*) { ui_of(w).choose_avatar_picture(); });
    e.avatar_site->callback([](Fl_Widget* w, void*) { ui_of(w).open_avatar_site(); });

    // "Gameplay" flags and radios.
    Fl_Check_Button* const flag_buttons[] = {e.ghost_piece, e.active_piece_border, e.preview_sound, e.preview_voice,
                                             e.texture};
    for (size_t i = 0; i < std::size(flag_buttons); ++i)
        flag_buttons[i]->callback([](Fl_Widget* w, void* field) {
            ui_of(w).profile().*flag_fields[int_of(field)] = checked(w);
        }, data_of(int(i)));
    // Both billboard flags: the drawing and the spawning (the presets set them together).
    e.billboards->callback([](Fl_Widget* w, void*) {
        ui_of(w).profile().draw_billboards = checked(w);
        ui_of(w).profile().billboards = checked(w);
    });
    // "future (not yet impl.)" stores the same as the flat-side-up system.
    for (int i = 0; i < 3; ++i)
        e.rotation_system[i]->callback([](Fl_Widget* w, void* value) {
            ui_of(w).profile().rotation_system = uint32_t(int_of(value));
        }, data_of(i == 0 ? 0 : 1));
    for (int i = 0; i < 3; ++i)
        e.guide_lines[i]->callback([](Fl_Widget* w, void* value) { ui_of(w).profile().guide_lines = int_of(value); },
                                   data_of(i));
    for (int i = 0; i < 2; ++i)
        e.movement[i]->callback([](Fl_Widget* w, void* value) {
            ui_of(w).profile().smooth_movement = uint8_t(int_of(value));
        }, data_of(i));

    // Game profiles: the value inputs are brought into the range the game can play before the
    // conversion (a typed value is not bounded by the toolkit).
    for (int i = 0; i < gp_input_count; ++i)
        e.gp_inputs[i]->callback([](Fl_Widget* w, void* field) {
            const int32_t value = valuator_int(w);
            static_cast<Fl_Valuator*>(w)->value(value);
            ui_of(w).profile().current_game_profile().*gp_input_fields[int_of(field)] = value;
        }, data_of(i));
    for (int i = 0; i < gp_choice_count; ++i)
        e.gp_choices[i]->callback([](Fl_Widget* w, void* field) {
            const int item = static_cast<Fl_Choice*>(w)->value();
            if (item >= 0)
                ui_of(w).profile().current_game_profile().*gp_choice_fields[int_of(field)] = item;
        }, data_of(i));
    e.game_profile->callback([](Fl_Widget* w, void*) {
        const int item = static_cast<Fl_Choice*>(w)->value();
        if (item < 0 || item >= game_mode_count)
            return;
        ui_of(w).profile().current_game_profile_index = item;
        ui_of(w).fill_game_profile_widgets(item);
    });
    e.game_profile_reset->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        if (ask_question("do you want to reset this profile to its default values?", "No", "Yes") != 1)
            return;
        // The profile shown is the one edited: the current one, with its own mode's defaults.
        const int index = ui.profile().current_game_profile_index;
        ui.profile().game_profiles[index].set_defaults(index);
        ui.fill_game_profile_widgets(index);
    });

    // "Controls".
    e.binding_set->callback([](Fl_Widget* w, void*) {
        const int item = static_cast<Fl_Choice*>(w)->value();
        if (item < 0 || item >= int(std::size(binding_set_items)))
            return;
        Setup_UI& ui = ui_of(w);
        ui.profile().current_binding_set_index = binding_set_items[item].set;
        ui.refresh_binding_labels();
        ui.profile_editor.control_tabs->redraw();
    });
    for (int record = 0; record < binding_count; ++record) {
        if (!e.binding_buttons[record])
            continue;
        e.binding_buttons[record]->callback([](Fl_Widget* w, void* data) {
            const int r = int_of(data);
            Setup_UI& ui = ui_of(w);
            if (r >= binding_camera_first)
                ui.select_key_for_camera(r - binding_camera_first);
            else if (r >= binding_interface_first)
                ui.select_key_for_interface(r - binding_interface_first);
            else
                ui.select_key_for_game(r);
        }, data_of(record));
    }
    for (int i = 0; i < timing_count; ++i)
        e.timings[i]->callback([](Fl_Widget* w, void* which) {
            const Timing_Field& t = timing_fields[int_of(which)];
            ui_of(w).profile().current_binding_set().*t.field =
                static_cast<float>(valuator_value(*static_cast<Fl_Valuator*>(w)) / t.shown_per_stored);
        }, data_of(i));
    for (int i = 0; i < 3; ++i)
        e.drop_behaviour[i]->callback([](Fl_Widget* w, void* value) {
            ui_of(w).profile().current_binding_set().drop_behaviour = uint32_t(int_of(value));
        }, data_of(i));
    e.auto_push->callback([](Fl_Widget* w, void*) { ui_of(w).profile().current_binding_set().auto_push = checked(w); });
    e.auto_jump->callback([](Fl_Widget* w, void*) { ui_of(w).profile().current_binding_set().auto_jump = checked(w); });
    e.entry_delay_cancel->callback([](Fl_Widget* w, void*) {
        ui_of(w).profile().current_binding_set().entry_delay_cancel = checked(w);
    });

    // "Visuals" and "Colors".
    e.bevel->callback([](Fl_Widget* w, void*) { ui_of(w).profile().bevel = valuator_float(w); });
    e.colour_chooser->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        const Fl_Color_Chooser* chooser = static_cast<Fl_Color_Chooser*>(w);
        float* rgba = ui.profile().colors.rgba[ui.colour_index()];
        rgba[0] = static_cast<float>(chooser->r());
        rgba[1] = static_cast<float>(chooser->g());
        rgba[2] = static_cast<float>(chooser->b());
        ui.refresh_colour_buttons();
        ui.profile_editor.colors_tab->redraw();
    });
    e.colour_reset->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        ui.profile().colors.set_defaults();
        ui.refresh_colour_buttons();
        ui.profile_editor.colors_tab->redraw();
    });

    // "Sounds Music".
    e.sound_file->callback([](Fl_Widget* w, void*) {
        const int item = static_cast<Fl_Choice*>(w)->value();
        if (item >= 0 && item < sound_event_count)
            ui_of(w).fill_sound_widgets(item);
    });
    e.sound_sliders[sound_gain]->callback([](Fl_Widget* w, void*) {
        if (Sound_Event* s = chosen_sound(ui_of(w)))
            s->gain = valuator_float(w);
    });
    e.sound_sliders[sound_loops]->callback([](Fl_Widget* w, void*) {
        if (Sound_Event* s = chosen_sound(ui_of(w)))
            s->loops = valuator_int(w);
    });
    e.sound_sliders[sound_decay]->callback([](Fl_Widget* w, void*) {
        if (Sound_Event* s = chosen_sound(ui_of(w)))
            s->decay = valuator_float(w);
    });
    e.sound_sliders[sound_delay]->callback([](Fl_Widget* w, void*) {
        if (Sound_Event* s = chosen_sound(ui_of(w)))
            s->delay = static_cast<float>(valuator_value(*static_cast<Fl_Valuator*>(w)) / 1000);
    });
    e.sound_sliders[sound_echoes]->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        Sound_Event* s = chosen_sound(ui);
        if (!s)
            return;
        s->echoes = valuator_int(w);
        s->echo_decay = 1.0f / float(s->echoes + 1);
        ui.profile_editor.sound_sliders[sound_echo_decay]->value(s->echo_decay);
    });
    e.sound_sliders[sound_echo_decay]->callback([](Fl_Widget* w, void*) {
        if (Sound_Event* s = chosen_sound(ui_of(w)))
            s->echo_decay = valuator_float(w);
    });
    e.sound_sliders[sound_echo_delay]->callback([](Fl_Widget* w, void*) {
        if (Sound_Event* s = chosen_sound(ui_of(w)))
            s->echo_delay = static_cast<float>(valuator_value(*static_cast<Fl_Valuator*>(w)) / 1000);
    });
    e.effects_volume->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        ui.profile().effects_volume = valuator_float(w);
        if (ui.world())
            ui.world()->set_effects_volume(ui.profile().effects_volume);
    });
    e.music_volume->callback([](Fl_Widget* w, void*) { ui_of(w).profile().music_volume = valuator_float(w); });
    e.choose_wav->callback([](Fl_Widget* w, void*) { ui_of(w).choose_wav_file(); });
    e.play_sound->callback([](Fl_Widget* w, void*) { ui_of(w).play_chosen_sound(); });
    e.open_archive->callback([](Fl_Widget* w, void*) { ui_of(w).choose_music_archive(); });
    e.music_archive->when(FL_WHEN_RELEASE | FL_WHEN_ENTER_KEY);
    e.music_archive->callback([](Fl_Widget* w, void*) {
        ui_of(w).open_music_archive(static_cast<Fl_Input*>(w)->value());
    });
    e.load_playlist->callback([](Fl_Widget* w, void*) { ui_of(w).choose_playlist(); });
    e.playlist->when(FL_WHEN_RELEASE | FL_WHEN_ENTER_KEY);
    e.playlist->callback([](Fl_Widget* w, void*) { ui_of(w).open_playlist(static_cast<Fl_Input*>(w)->value()); });
    e.song->callback([](Fl_Widget* w, void*) { ui_of(w).show_song(static_cast<Fl_Choice*>(w)->value()); });
    e.play_song->callback([](Fl_Widget* w, void*) { ui_of(w).play_chosen_song(); });

    fill_menu_items(*e.sound_file, utf8_names(option_tables().sound_event_names));
    fill_menu_items(*e.game_profile, utf8_names(option_tables().game_mode_names));
    fill_menu_items(*e.gp_choices[gp_goal], utf8_names(option_tables().goal_names));
    fill_menu_items(*e.gp_choices[gp_piece_set], utf8_names(option_tables().piece_set_names));
    fill_menu_items(*e.gp_choices[gp_environment], utf8_names(option_tables().environment_names));
    fill_menu_items(*e.gp_choices[gp_gravity_style], utf8_names(option_tables().gravity_style_names));
    fill_menu_items(*e.gp_choices[gp_overall_style], utf8_names(option_tables().overall_style_names));
}

void Setup_UI::name_changed()
{
    Profile_Editor_Widgets& e = profile_editor;
    Player_Profile& p = profile();
    store_text(p.online.name, e.name->value());
    name_box_label_ = shown_text(p.online.name);
    e.name_box->label(name_box_label_.c_str());
    e.name_box->redraw();
    if (p.online.name[0] == '\0') {
        e.name_hint->label("@4 please enter a name !");
        e.ok->color(49);
        e.ok->redraw();
        return;
    }
    e.name_hint->label("");
    e.ok->color(88);
    e.ok->redraw();
    if (p.online.creation_seconds == 0)
        stamp_profile_creation(p);
}

// ---- the fills ----------------------------------------------------------------------------

void Setup_UI::refresh_profile_editor()
{
    Profile_Editor_Widgets& e = profile_editor;
    const Player_Profile& p = profile();

    e.name->value(shown_text(p.online.name).c_str());
    e.email->value(shown_text(p.online.email).c_str());
    e.website->value(shown_text(p.online.website).c_str());
    e.picture_link->value(shown_text(p.online.picture_link).c_str());
    e.greetings->value(shown_text(p.online.greetings).c_str());
    // The hint and the "OK" colour follow the name as its callback sets them.
    const bool named = p.online.name[0] != '\0';
    e.name_hint->label(named ? "" : "@4 please enter a name !");
    e.ok->color(named ? 88 : 49);
    // The stored country, chosen and shown (not always the first).
    int country = 0;
    for (size_t i = 0; i < std::size(countries); ++i)
        if (std::strncmp(countries[i].code, p.online.country, 2) == 0)
            country = int(i);
    e.country->value(country);
    show_picture_file(*e.flag_box, flag_picture, std::string("data/flags/") + countries[country].code + ".gif");

    // The Online tab's picture comes from the data archive, which opens after the windows are
    // built: it is read on the first refresh that finds it.
    if (!avatar_site_picture.image())
        show_picture_file(*e.avatar_site_picture, avatar_site_picture, "data/avatars/www_mugsmith.jpg");

    e.ghost_piece->value(p.ghost_piece != 0);
    e.active_piece_border->value(p.active_piece_border != 0);
    e.preview_sound->value(p.preview_sound != 0);
    e.preview_voice->value(p.preview_voice != 0);
    e.texture->value(p.textures != 0);
    e.billboards->value(p.draw_billboards != 0);
    e.movement[0]->value(p.smooth_movement == 0);
    e.movement[1]->value(p.smooth_movement != 0);
    for (int i = 0; i < 3; ++i)
        e.guide_lines[i]->value(p.guide_lines == i);
    e.bevel->value(shown(p.bevel, 1));
    e.effects_volume->value(shown(p.effects_volume, 1));
    e.music_volume->value(shown(p.music_volume, 1));

    // The game profile shown is the one the inputs edit: the current one.
    e.game_profile->value(p.current_game_profile_index);
    fill_game_profile_widgets(p.current_game_profile_index);

    if (world_)
        e.sounds_tab->activate();
    else
        e.sounds_tab->deactivate();

    refresh_colour_buttons();
    select_colour(colour_index_);
    e.sound_file->value(0);
    fill_sound_widgets(0);
    refresh_binding_labels();
}

void Setup_UI::refresh_binding_labels()
{
    Profile_Editor_Widgets& e = profile_editor;
    const Player_Profile& p = profile();
    const Binding_Set& bs = p.current_binding_set();

    for (int i = 0; i < timing_count; ++i)
        e.timings[i]->value(shown(bs.*timing_fields[i].field, timing_fields[i].shown_per_stored));
    for (int i = 0; i < 3; ++i)
        e.drop_behaviour[i]->value(bs.drop_behaviour == uint32_t(i));
    e.rotation_system[0]->value(p.rotation_system == 0);
    e.rotation_system[1]->value(p.rotation_system == 1);
    e.rotation_system[2]->value(0);
    e.ghost_piece->value(p.ghost_piece != 0);
    e.auto_push->value(bs.auto_push != 0);
    e.auto_jump->value(bs.auto_jump != 0);
    e.entry_delay_cancel->value(bs.entry_delay_cancel != 0);

    // The choice shows the set edited (none for a set it does not list).
    int item = -1;
    for (size_t i = 0; i < std::size(binding_set_items); ++i)
        if (binding_set_items[i].set == p.current_binding_set_index)
            item = int(i);
    e.binding_set->value(item);

    // The buttons keep pointers to these texts: the list lives as long as this object and is
    // only rewritten in place.
    binding_labels_.resize(binding_count);
    for (int record = 0; record < binding_count; ++record) {
        binding_labels_[size_t(record)] = latin1_to_utf8(bs.bindings[record].readable_name());
        if (e.binding_buttons[record]) {
            e.binding_buttons[record]->label(binding_labels_[size_t(record)].c_str());
            e.binding_buttons[record]->redraw();
        }
    }
    name_box_label_ = shown_text(p.online.name);
    load_avatar_image();
}

void Setup_UI::fill_game_profile_widgets(int index)
{
    if (index < 0 || index >= game_mode_count)
        return;
    Profile_Editor_Widgets& e = profile_editor;
    const Game_Profile& gp = profile().game_profiles[index];
    for (int i = 0; i < gp_input_count; ++i)
        e.gp_inputs[i]->value(gp.*gp_input_fields[i]);
    for (int i = 0; i < gp_choice_count; ++i) {
        const int32_t value = gp.*gp_choice_fields[i];
        e.gp_choices[i]->value(value >= 0 && value < e.gp_choices[i]->size() - 1 ? value : -1);
    }
}

void Setup_UI::fill_sound_widgets(int index)
{
    if (index < 0 || index >= sound_event_count)
        return;
    Profile_Editor_Widgets& e = profile_editor;
    const Sound_Event& s = profile().sounds[index];
    e.wav_name->value(shown_text(s.wav_name).c_str());
    e.sound_sliders[sound_gain]->value(shown(s.gain, 1));
    e.sound_sliders[sound_decay]->value(shown(s.decay, 1));
    e.sound_sliders[sound_delay]->value(shown(s.delay, 1000));
    e.sound_sliders[sound_loops]->value(s.loops);
    e.sound_sliders[sound_echoes]->value(s.echoes);
    e.sound_sliders[sound_echo_decay]->value(shown(s.echo_decay, 1));
    e.sound_sliders[sound_echo_delay]->value(shown(s.echo_delay, 1000));
}

void Setup_UI::select_colour(int index)
{
    if (index < 0 || index >= profile_color_count)
        return;
    colour_index_ = index;
    const float* rgba = profile().colors.rgba[index];
    profile_editor.colour_chooser->rgb(rgba[0], rgba[1], rgba[2]);
}

void Setup_UI::refresh_colour_buttons()
{
    // A stored channel outside 0..1 (or not a number) is shown at its nearer end.
    const auto channel = [](float value) -> uint8_t {
        if (!(value > 0.0f))
            return 0;
        return value >= 1.0f ? 255 : static_cast<uint8_t>(static_cast<int>(value * 255.0f) & 255);
    };
    for (const Colour_Button& b : profile_editor.colour_buttons) {
        const float* rgba = profile().colors.rgba[b.index];
        const uint8_t r = channel(rgba[0]), g = channel(rgba[1]), bl = channel(rgba[2]);
        b.button->color(r == 0 && g == 0 && bl == 0 ? FL_BLACK : fl_rgb_color(r, g, bl));
        b.button->redraw();
    }
}
