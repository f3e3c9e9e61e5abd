// The profile editor's tables, one per tab: each value widget with the field it shows and edits,
// its unit, range and step and when it stores; then the widgets that are no field (choosers,
// buttons, key capture, colours) and what the refresh shows beside the rows.
//
// Sections: the tables; connecting; the fills.
#include "setup/Setup_Windows.h"

#include <cstring>
#include <iterator>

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

#include "base/Value_Ranges.h"
#include "settings/Profiles_And_Settings.h"
#include "setup/Message_Box.h"
#include "setup/Setup_World.h"

// ---- the tables ------------------------------------------------------------------------------

namespace {

// Square and fuse sizes count cubes: at most a whole well.
constexpr int max_well_cells = max_well_extent * max_well_extent * max_well_extent;

// Builds the Online tab's text rows. Only the name row is given Apply::on_change, so its hook runs
// at each keystroke and updates the name box, the hint and the "OK" colour while the name is
// typed. The other four rows keep text_row's own default.
std::vector<Widget_Row> profile_and_online_rows(Profile_Editor_Widgets& e)
{
    return {
        text_row(e.name, text_of<&Profile_online::name>(), Apply::on_change)
            .with_hook([](Setup_UI& ui) { ui.show_name_changed(); })
            .taken_whole("name"),
        text_row(e.website, text_of<&Profile_online::website>()),
        text_row(e.picture_link, text_of<&Profile_online::picture_link>()),
        text_row(e.greetings, text_of<&Profile_online::greetings>()),
        text_row(e.email, text_of<&Profile_online::email>()),
    };
}

// A Number_Spec reads {shown_per_stored, low, high, step}. Every game-profile number here is shown
// in its stored unit (factor 1) with whole steps. Only the bounds differ.
std::vector<Widget_Row> gameplay_rows(Profile_Editor_Widgets& e)
{
    // Typed game-profile values are not bounded by the toolkit: the ranges are what the game
    // can play, applied before the conversion to an integer (and shown back in the input). So
    // a value is stored once it is typed out (Enter, or the focus leaving): brought into range
    // at each keystroke, "24" typed into a cleared "height" would become "1", "12", "50".
    const Apply typed = Apply::on_enter;
    // The width, height and depth must be at least one cell and at most a whole well's side.
    const Number_Spec side{1, 1, max_well_extent, 1};
    // The stride and the deleted lines may be zero, up to one side of the well.
    const Number_Spec up_to_side{1, 0, max_well_extent, 1};
    // The square bonus and the fuse size count cubes. If max_well_extent were 8, they could go
    // from 0 to 512.
    const Number_Spec cells{1, 0, max_well_cells, 1};
    return {
        check_row(e.ghost_piece, field_of<&Player_Profile::ghost_piece>()),
        check_row(e.active_piece_border, field_of<&Player_Profile::active_piece_border>()),
        check_row(e.preview_sound, field_of<&Player_Profile::preview_sound>()),
        check_row(e.preview_voice, field_of<&Player_Profile::preview_voice>()),
        // "future (not yet impl.)" stores the same as the flat-side-up system.
        radio_row(e.rotation_system, {0, 1, 1}, field_of<&Player_Profile::rotation_system>()),
        radio_row(e.guide_lines, {0, 1, 2}, field_of<&Player_Profile::guide_lines>()),
        radio_row(e.movement, {0, 1}, field_of<&Player_Profile::smooth_movement>()),
        // The game profile shown is the one the inputs edit: the current one.
        choice_row(e.game_profile, field_of<&Player_Profile::current_game_profile_index>())
            .with_hook([](Setup_UI& ui) { ui.fill_rows(Field_Part::game_profile); }),
        number_row(e.gp_inputs[gp_width], field_of<&Game_Profile::width>(), side, typed),
        number_row(e.gp_inputs[gp_height], field_of<&Game_Profile::height>(), side, typed),
        number_row(e.gp_inputs[gp_depth], field_of<&Game_Profile::depth>(), side, typed),
        number_row(e.gp_inputs[gp_colors], field_of<&Game_Profile::colors>(), {1, 0, 7, 1}, typed),
        number_row(e.gp_inputs[gp_stride], field_of<&Game_Profile::stride_length>(), up_to_side, typed),
        number_row(e.gp_inputs[gp_squares], field_of<&Game_Profile::square_bonus>(), cells, typed),
        number_row(e.gp_inputs[gp_delete_lines], field_of<&Game_Profile::delete_lines>(), up_to_side, typed),
        number_row(e.gp_inputs[gp_fuse], field_of<&Game_Profile::fuse_size>(), cells, typed),
        choice_row(e.gp_choices[gp_goal], field_of<&Game_Profile::goal>()),
        choice_row(e.gp_choices[gp_piece_set], field_of<&Game_Profile::piece_set>()),
        choice_row(e.gp_choices[gp_environment], field_of<&Game_Profile::environment>()),
        choice_row(e.gp_choices[gp_gravity_style], field_of<&Game_Profile::gravity_style>()),
        choice_row(e.gp_choices[gp_overall_style], field_of<&Game_Profile::overall_style>()),
    };
}

// Builds the Controls tab's rows. The timings with a factor of 1000 show milliseconds for seconds
// stored: an entry delay shown as 250 is stored as 0.25, and its range 0..1000 shown is 0..1 s
// stored. The rotation and movement speeds use a factor of 1, so they are shown as stored.
std::vector<Widget_Row> controls_rows(Profile_Editor_Widgets& e)
{
    // The set ids are taken in the order of binding_set_items, so choosing item i of the
    // binding-set choice stores binding_set_items[i].set.
    std::vector<int32_t> sets;
    for (const Binding_Set_Item& item : binding_set_items)
        sets.push_back(item.set);
    // The binding set stores seconds; its sliders show milliseconds.
    return {
        choice_row(e.binding_set, field_of<&Player_Profile::current_binding_set_index>(), sets, Apply::on_change)
            .with_hook([](Setup_UI& ui) {
                // A new set changes every timing, flag and key label, so all of its rows and the
                // key buttons are refilled.
                ui.refresh_binding_labels();
                // The labels change on several control tabs, so the whole tab group is redrawn,
                // not just the visible tab.
                ui.profile_editor.control_tabs->redraw();
            }),
        number_row(e.timings[timing_entry_delay], field_of<&Binding_Set::entry_delay>(), {1000, 0, 1000, 1}),
        number_row(e.timings[timing_rotation_speed], field_of<&Binding_Set::rotation_speed>(), {1, 5, 2880, 1}),
        number_row(e.timings[timing_movement_speed], field_of<&Binding_Set::movement_speed>(), {1, 1, 60, 1}),
        number_row(e.timings[timing_lock_delay], field_of<&Binding_Set::lock_delay>(), {1000, 0, 1000, 1}),
        number_row(e.timings[timing_auto_shift_delay], field_of<&Binding_Set::auto_shift_delay>(), {1000, 1, 200, 1}),
        number_row(e.timings[timing_auto_shift_repeat], field_of<&Binding_Set::auto_shift_repeat>(),
                   {1000, 1, 200, 1}),
        number_row(e.timings[timing_line_clear], field_of<&Binding_Set::line_clear_duration>(), {1000, 0, 500, 1}),
        radio_row(e.drop_behaviour, {0, 1, 2}, field_of<&Binding_Set::drop_behaviour>()),
        check_row(e.auto_push, field_of<&Binding_Set::auto_push>()),
        check_row(e.auto_jump, field_of<&Binding_Set::auto_jump>()),
        check_row(e.entry_delay_cancel, field_of<&Binding_Set::entry_delay_cancel>()),
    };
}

// Builds the Visuals tab's rows. The bevel is a fraction from 0 to 1 in hundredths.
std::vector<Widget_Row> visuals_rows(Profile_Editor_Widgets& e)
{
    return {
        // Both billboard flags: the drawing and the spawning (the presets set them together).
        check_row(e.billboards, field_of<&Player_Profile::draw_billboards>(), field_of<&Player_Profile::billboards>()),
        check_row(e.texture, field_of<&Player_Profile::textures>()),
        number_row(e.bevel, field_of<&Player_Profile::bevel>(), {1, 0, 1, 0.01}),
    };
}

// Builds the Sounds tab's rows. The rows built on Sound_Event fields act on the event chosen in
// the sound-file choice, not on a fixed one.
std::vector<Widget_Row> sounds_rows(Profile_Editor_Widgets& e)
{
    // A sound event stores its delays in seconds; the sliders show milliseconds.
    Fl_Value_Slider* const* s = e.sound_sliders;
    // The volumes, gain and decays are fractions shown in hundredths. The loops and echoes are
    // whole counts up to 10.
    return {
        number_row(e.effects_volume, field_of<&Player_Profile::effects_volume>(), {1, 0, 1, 0.01})
            .with_hook([](Setup_UI& ui) {
                // Heard at once.
                if (ui.world())
                    ui.world()->set_effects_volume(ui.profile().effects_volume);
            }),
        number_row(s[sound_gain], field_of<&Sound_Event::gain>(), {1, 0, 1, 0.01}),
        number_row(s[sound_loops], field_of<&Sound_Event::loops>(), {1, 0, 10, 1}),
        number_row(s[sound_decay], field_of<&Sound_Event::decay>(), {1, 0, 2, 0.01}),
        number_row(s[sound_delay], field_of<&Sound_Event::delay>(), {1000, 0, 1000, 1}),
        number_row(s[sound_echoes], field_of<&Sound_Event::echoes>(), {1, 0, 10, 1}).with_hook([](Setup_UI& ui) {
            // The echo count has just been stored on the chosen event, so its echo decay is
            // derived from it.
            Sound_Event& event = ui.profile().sounds[ui.edit_target().sound_event];
            // For example, 3 echoes give an echo decay of 1 / 4 = 0.25, and 0 echoes give 1.
            event.echo_decay = echo_decay_for(event.echoes);
            // Only the echo-decay slider is refilled, so it shows the derived value, without
            // touching the slider being dragged.
            ui.fill_row_of(ui.profile_editor.sound_sliders[sound_echo_decay]);
        }),
        number_row(s[sound_echo_decay], field_of<&Sound_Event::echo_decay>(), {1, 0, 1, 0.01}),
        number_row(s[sound_echo_delay], field_of<&Sound_Event::echo_delay>(), {1000, 0, 500, 1}),
        number_row(e.music_volume, field_of<&Player_Profile::music_volume>(), {1, 0, 1, 0.01}),
    };
}

// Finds the Setup_UI that owns a widget, so the capture-less callbacks below can reach it.
Setup_UI& ui_of(Fl_Widget* w) { return Setup_UI::of(w); }
// The toolkit's callback data is a void*. An int is packed into it through intptr_t and unpacked
// by int_of, so an index or key symbol travels with the callback and no storage is needed.
void* data_of(int value) { return reinterpret_cast<void*>(intptr_t(value)); }
int int_of(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)); }

} // namespace

// ---- connecting ------------------------------------------------------------------------------

std::vector<Widget_Row> profile_editor_rows(Profile_Editor_Widgets& e)
{
    // Joins the five tables into one list, in tab order. Each row is copied out of its table's
    // temporary vector.
    std::vector<Widget_Row> rows;
    // The tables are taken as plain function pointers, so all five can be looped over with one
    // call each.
    for (auto* table : {&profile_and_online_rows, &gameplay_rows, &controls_rows, &visuals_rows, &sounds_rows})
        for (Widget_Row& row : table(e))
            rows.push_back(row);
    return rows;
}

// Wires the widgets that are not rows of the tables. Their callbacks compute or forward a value
// rather than copy it into one field.
void Setup_UI::connect_profile_actions()
{
    Profile_Editor_Widgets& e = profile_editor;
    // The typed password is never kept. Only its digest is written, and an empty text clears the
    // digest.
    e.password->callback([](Fl_Widget* w, void*) {
        store_password(ui_of(w).profile().online.password_md5, static_cast<Fl_Input*>(w)->value());
    });
    // An Fl_Choice reports -1 when no item is chosen, so the index is checked against the country
    // list before its code is stored.
    e.country->callback([](Fl_Widget* w, void*) {
        const int item = static_cast<Fl_Choice*>(w)->value();
        if (item >= 0 && item < int(std::size(countries)))
            ui_of(w).set_country(countries[item].code);
    });
    // Resets the game profile being edited, but only after the question is answered with 1.
    e.game_profile_reset->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        // Any other answer, such as closing the box, leaves the profile as it is.
        if (ask_question("do you want to reset this profile to its default values?", "No", "Yes") != 1)
            return;
        // The profile shown is the one edited: the current one, with its own mode's defaults.
        const int index = ui.profile().current_game_profile_index;
        // set_defaults is given the index, so each slot gets its own defaults.
        ui.profile().game_profiles[index].set_defaults(index);
        // Refills the game-profile inputs and choices, which still show the old values.
        ui.fill_rows(Field_Part::game_profile);
    });
    // e.keys and on_screen_keys are parallel: button i sends the symbol of on_screen_keys[i]. The
    // list therefore needs at least as many entries as there are buttons.
    for (size_t i = 0; i < e.keys.size(); ++i)
        e.keys[i]->callback([](Fl_Widget* w, void* sym) { ui_of(w).inject_key(int_of(sym)); },
                            data_of(on_screen_keys[i].sym));
    // A record number spans three ranges: game keys from 0, interface keys from
    // binding_interface_first, and camera keys from binding_camera_first. A record with no button
    // is skipped.
    for (int record = 0; record < binding_count; ++record) {
        if (!e.binding_buttons[record])
            continue;
        e.binding_buttons[record]->callback([](Fl_Widget* w, void* data) {
            const int r = int_of(data);
            Setup_UI& ui = ui_of(w);
            // The camera test comes first, so it relies on binding_camera_first lying above
            // binding_interface_first. Record binding_camera_first + 2 selects camera key 2.
            if (r >= binding_camera_first)
                ui.select_key_for_camera(r - binding_camera_first);
            else if (r >= binding_interface_first)
                ui.select_key_for_interface(r - binding_interface_first);
            else
                ui.select_key_for_game(r);
        }, data_of(record));
    }
    // Each colour button carries its colour index, so one callback serves them all.
    for (const Colour_Button& b : e.colour_buttons)
        b.button->callback([](Fl_Widget* w, void* index) { ui_of(w).select_colour(int_of(index)); }, data_of(b.index));
    // Writes the chooser's red, green and blue into the colour selected last; the fourth component
    // is left as stored.
    e.colour_chooser->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        const Fl_Color_Chooser* chooser = static_cast<Fl_Color_Chooser*>(w);
        // colour_index_ is only set through select_colour, which keeps it within
        // profile_color_count.
        float* rgba = ui.profile().colors.rgba[ui.colour_index_];
        rgba[0] = static_cast<float>(chooser->r());
        rgba[1] = static_cast<float>(chooser->g());
        rgba[2] = static_cast<float>(chooser->b());
        // The colour buttons show their colours, so they are recoloured from the profile before
        // the tab is redrawn.
        ui.refresh_colour_buttons();
        ui.profile_editor.colors_tab->redraw();
    });
    e.colour_reset->callback([](Fl_Widget* w, void*) {
        Setup_UI& ui = ui_of(w);
        // Resets every colour, not only the selected one.
        ui.profile().colors.set_defaults();
        ui.refresh_colour_buttons();
        ui.profile_editor.colors_tab->redraw();
    });
    // The bottom buttons hand over to Setup_UI, which saves the profile before launching or
    // closing.
    e.ok->callback([](Fl_Widget* w, void*) { ui_of(w).save_and_launch(); });
    e.close->callback([](Fl_Widget* w, void*) { ui_of(w).save_and_close_profile_editor(); });
    e.reset->callback([](Fl_Widget* w, void*) { ui_of(w).confirm_reset_profile(); });
}

// Wires the picture, sound and music widgets. Each one forwards to Setup_UI, which opens the files
// and plays them.
void Setup_UI::connect_media_actions()
{
    Profile_Editor_Widgets& e = profile_editor;
    e.select_photo->callback([](Fl_Widget* w, void*) { ui_of(w).choose_avatar_picture(); });
    e.avatar_site->callback([](Fl_Widget* w, void*) { ui_of(w).open_avatar_site(); });
    // Choosing another sound event refills the sliders and the WAV name for that event.
    e.sound_file->callback([](Fl_Widget* w, void*) { ui_of(w).fill_sound_widgets(); });
    e.choose_wav->callback([](Fl_Widget* w, void*) { ui_of(w).choose_wav_file(); });
    e.play_sound->callback([](Fl_Widget* w, void*) { ui_of(w).play_chosen_sound(); });
    e.open_archive->callback([](Fl_Widget* w, void*) { ui_of(w).choose_music_archive(); });
    // The archive path is acted on once it is typed out, so no archive is opened for a half-typed
    // path.
    e.music_archive->when(Fl_When(toolkit_when(Apply::on_enter)));
    e.music_archive->callback([](Fl_Widget* w, void*) {
        ui_of(w).open_music_archive(static_cast<Fl_Input*>(w)->value());
    });
    e.load_playlist->callback([](Fl_Widget* w, void*) { ui_of(w).choose_playlist(); });
    // The playlist path follows the same rule as the archive path.
    e.playlist->when(Fl_When(toolkit_when(Apply::on_enter)));
    e.playlist->callback([](Fl_Widget* w, void*) { ui_of(w).open_playlist(static_cast<Fl_Input*>(w)->value()); });
    e.song->callback([](Fl_Widget* w, void*) { ui_of(w).show_song(static_cast<Fl_Choice*>(w)->value()); });
    e.play_song->callback([](Fl_Widget* w, void*) { ui_of(w).play_chosen_song(); });
}

// ---- the fills ----------------------------------------------------------------------------

Edit_Target Setup_UI::edit_target()
{
    // The event index is the sound-file choice's item, so it is -1 while nothing is chosen.
    return {settings_, profile_editor.sound_file->value()};
}

// Text rows are skipped, so a refill never rewrites a text the user is typing in.
void Setup_UI::fill_rows(Field_Part part)
{
    // A fresh edit target is taken for each row, so it follows the current profile and the chosen
    // event.
    for (const Widget_Row& row : rows_)
        if (row.field.part == part && row.kind != Widget_Row::Kind::text)
            fill_row(row, edit_target());
}

// A row is found by any of its widgets: rotation_system[0] finds the whole radio row.
void Setup_UI::fill_row_of(const Fl_Widget* widget)
{
    for (const Widget_Row& row : rows_)
        for (const Fl_Widget* w : row.widgets)
            if (w == widget)
                fill_row(row, edit_target());
}

// Runs as the name row's hook at each keystroke.
void Setup_UI::show_name_changed()
{
    Profile_Editor_Widgets& e = profile_editor;
    Player_Profile& p = profile();
    // Fl_Widget::label keeps the pointer, not the text, so the text is held in the member
    // name_box_label_ for as long as it is shown.
    name_box_label_ = shown_text(p.online.name, sizeof p.online.name);
    e.name_box->label(name_box_label_.c_str());
    e.name_box->redraw();
    // With an empty name, the hint is shown, and the profile is neither marked as named nor
    // stamped.
    if (p.online.name[0] == '\0') {
        e.name_hint->label("@4 please enter a name !");
        e.ok->color(49);
        e.ok->redraw();
        return;
    }
    e.name_hint->label("");
    e.ok->color(88);
    e.ok->redraw();
    // The creation time is stamped only while it is still 0, so only the first non-empty name
    // stamps it.
    if (p.online.creation_seconds == 0)
        stamp_profile_creation(p);
}

// Brings the widgets that rows do not fill into line with the current profile: the hint, the
// country, the pictures, the sounds tab, the colours and the key labels.
void Setup_UI::refresh_profile_editor()
{
    Profile_Editor_Widgets& e = profile_editor;
    const Player_Profile& p = profile();
    // The hint and the "OK" colour follow the name as its row's hook sets them.
    const bool named = p.online.name[0] != '\0';
    e.name_hint->label(named ? "" : "@4 please enter a name !");
    e.ok->color(named ? 88 : 49);
    // The stored country, chosen and shown (not always the first).
    int country = 0;
    // The first two characters of each code are compared, and the last match wins. With no match,
    // item 0 is shown.
    for (size_t i = 0; i < std::size(countries); ++i)
        if (std::strncmp(countries[i].code, p.online.country, 2) == 0)
            country = int(i);
    // The chosen item's code also names the flag picture under data/flags.
    e.country->value(country);
    show_picture_file(*e.flag_box, flag_picture, std::string("data/flags/") + countries[country].code + ".gif");

    // The Online tab's picture comes from the data archive, which opens after the windows are
    // built: it is read on the first refresh that finds it.
    if (!avatar_site_picture.image())
        show_picture_file(*e.avatar_site_picture, avatar_site_picture, "data/avatars/www_mugsmith.jpg");

    // The Sounds tab works only while there is a world to play in, so it is greyed out otherwise.
    if (world_)
        e.sounds_tab->activate();
    else
        e.sounds_tab->deactivate();
    refresh_colour_buttons();
    // Puts the chooser back on the colour selected last, with the new profile's values.
    select_colour(colour_index_);
    // The sliders are refilled for the event still chosen in the sound-file choice.
    fill_sound_widgets();
    show_binding_labels();
}

// Refills the rows of the chosen sound event and shows its WAV name.
void Setup_UI::fill_sound_widgets()
{
    const Edit_Target target = edit_target();
    // With no event chosen, the widgets keep what they show.
    if (target.sound_event < 0 || target.sound_event >= sound_event_count)
        return;
    fill_rows(Field_Part::sound_event);
    const Sound_Event& s = profile().sounds[target.sound_event];
    // Fl_Input::value copies the text, so the temporary string can be passed to it.
    profile_editor.wav_name->value(shown_text(s.wav_name, sizeof s.wav_name).c_str());
}

// Shows a newly chosen binding set.
void Setup_UI::refresh_binding_labels()
{
    // These are the timings and flags, which are read from the current set.
    fill_rows(Field_Part::binding_set);
    // Shown with them, as ever: the set chosen, the rotation system and the ghost piece.
    fill_row_of(profile_editor.binding_set);
    fill_row_of(profile_editor.rotation_system[0]);
    fill_row_of(profile_editor.ghost_piece);
    show_binding_labels();
}

// Writes each key button's label as the readable name of its binding in the current set. It then
// loads the avatar image.
void Setup_UI::show_binding_labels()
{
    Profile_Editor_Widgets& e = profile_editor;
    const Binding_Set& bs = profile().current_binding_set();
    // The buttons keep pointers to these texts: the list lives as long as this object and is
    // only rewritten in place.
    binding_labels_.resize(binding_count);
    for (int record = 0; record < binding_count; ++record) {
        // The names are Latin-1, and the toolkit draws UTF-8.
        binding_labels_[size_t(record)] = latin1_to_utf8(bs.bindings[record].readable_name());
        if (e.binding_buttons[record]) {
            e.binding_buttons[record]->label(binding_labels_[size_t(record)].c_str());
            e.binding_buttons[record]->redraw();
        }
    }
    load_avatar_image();
}

// An index out of range changes nothing: neither the selection nor the chooser.
void Setup_UI::select_colour(int index)
{
    if (index < 0 || index >= profile_color_count)
        return;
    colour_index_ = index;
    const float* rgba = profile().colors.rgba[index];
    // The chooser takes the stored fractions, 0 to 1, and its callback writes them back the same
    // way.
    profile_editor.colour_chooser->rgb(rgba[0], rgba[1], rgba[2]);
}

// Repaints each colour button with its stored colour.
void Setup_UI::refresh_colour_buttons()
{
    for (const Colour_Button& b : profile_editor.colour_buttons) {
        const float* rgba = profile().colors.rgba[b.index];
        // For example, a stored colour of (1, 0.5, 0) becomes the bytes 255, 127, 0.
        const uint8_t r = colour_channel(rgba[0]), g = colour_channel(rgba[1]), bl = colour_channel(rgba[2]);
        // An all-zero colour is given FL_BLACK. Any other colour is given as RGB through
        // fl_rgb_color.
        b.button->color(r == 0 && g == 0 && bl == 0 ? FL_BLACK : fl_rgb_color(r, g, bl));
        b.button->redraw();
    }
}
