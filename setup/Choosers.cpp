// The choosers of the profile editor: country and flag, avatar picture, the avatar-editor page,
// a sound event's WAV file, the music archive, the playlist and its songs.
#include "setup/Setup_UI.h"

#include <cstring>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_File_Input.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_RGB_Image.H>
#include <FL/Fl_Tabs.H>

#include "base/Log.h"
#include "settings/Profiles_And_Settings.h"
#include "platform/System.h"
#include "base/Image.h"
#include "setup/Fill_Menu_Items.h"
#include "setup/Setup_Media.h"
#include "setup/Message_Box.h"
#include "setup/Setup_World.h"

// Pairs of a two-letter code and the name shown for it, 245 in all, with "Cosmopolitan" as the
// first entry. Each code here is two characters, which is all that set_country keeps of a code.
const Country countries[245] = {
    {"EA", "Cosmopolitan"},
    {"AF", "Afghanistan"},
    {"AL", "Albania"},
    {"DZ", "Algeria"},
    {"AS", "American Samoa"},
    {"AD", "Andorra"},
    {"AO", "Angola"},
    {"AI", "Anguilla"},
    {"AG", "Antigua & Barbuda"},
    {"AR", "Argentina"},
    {"AM", "Armenia"},
    {"AW", "Aruba"},
    {"AU", "Australia"},
    {"AT", "Austria"},
    {"AZ", "Azerbaijan"},
    {"AP", "Azores"},
    {"BS", "Bahamas"},
    {"BH", "Bahrain"},
    {"BD", "Bangladesh"},
    {"BB", "Barbados"},
    {"BY", "Belarus"},
    {"BE", "Belgium"},
    {"BZ", "Belize"},
    {"BJ", "Benin"},
    {"BM", "Bermuda"},
    {"BT", "Bhutan"},
    {"BO", "Bolivia"},
    {"BL", "Bonaire"},
    {"BA", "Bosnia & Herzegovina"},
    {"BW", "Botswana"},
    {"BR", "Brazil"},
    {"IO", "British Indian Ocean Ter"},
    {"BN", "Brunei"},
    {"BG", "Bulgaria"},
    {"BF", "Burkina Faso"},
    {"BI", "Burundi"},
    {"KH", "Cambodia"},
    {"CM", "Cameroon"},
    {"CA", "Canada"},
    {"IC", "Canary Islands"},
    {"CV", "Cape Verde"},
    {"KY", "Cayman Islands"},
    {"CF", "Central African Republic"},
    {"TD", "Chad"},
    {"JI", "Channel Islands"},
    {"CL", "Chile"},
    {"CN", "China"},
    {"CX", "Christmas Island"},
    {"CC", "Cocos Island"},
    {"CO", "Columbia"},
    {"KM", "Comoros"},
    {"CG", "Congo"},
    {"CD", "Congo Democratic Republic"},
    {"CK", "Cook Islands"},
    {"CR", "Costa Rica"},
    {"CI", "Cote D'Ivoire"},
    {"HR", "Croatia"},
    {"CU", "Cuba"},
    {"CB", "Curacao"},
    {"CY", "Cyprus"},
    {"CZ", "Czech Republic"},
    {"DK", "Denmark"},
    {"DJ", "Djibouti"},
    {"DM", "Dominica"},
    {"DO", "Dominican Republic"},
    {"TL", "East Timor"},
    {"EC", "Ecuador"},
    {"EG", "Egypt"},
    {"SV", "El Salvador"},
    {"GQ", "Equatorial Guinea"},
    {"ER", "Eritrea"},
    {"EE", "Estonia"},
    {"ET", "Ethiopia"},
    {"FK", "Falkland Islands"},
    {"FO", "Faroe Islands"},
    {"FJ", "Fiji"},
    {"FI", "Finland"},
    {"FR", "France"},
    {"GF", "French Guiana"},
    {"PF", "French Polynesia"},
    {"TF", "French Southern Ter"},
    {"GA", "Gabon"},
    {"GM", "Gambia"},
    {"GE", "Georgia"},
    {"DE", "Germany"},
    {"GH", "Ghana"},
    {"GI", "Gibraltar"},
    {"GB", "Great Britain"},
    {"GR", "Greece"},
    {"GL", "Greenland"},
    {"GD", "Grenada"},
    {"GP", "Guadeloupe"},
    {"GU", "Guam"},
    {"GT", "Guatemala"},
    {"GN", "Guinea"},
    {"GW", "Guinea Bissau"},
    {"GY", "Guyana"},
    {"HT", "Haiti"},
    {"HW", "Hawaii"},
    {"HN", "Honduras"},
    {"HK", "Hong Kong"},
    {"HU", "Hungary"},
    {"IS", "Iceland"},
    {"IN", "India"},
    {"ID", "Indonesia"},
    {"IR", "Iran"},
    {"IQ", "Iraq"},
    {"IE", "Ireland"},
    {"IM", "Isle of Man"},
    {"IL", "Israel"},
    {"IT", "Italy"},
    {"JM", "Jamaica"},
    {"JP", "Japan"},
    {"JO", "Jordan"},
    {"KZ", "Kazakhstan"},
    {"KE", "Kenya"},
    {"KI", "Kiribati"},
    {"NK", "Korea North"},
    {"KS", "Korea South"},
    {"KW", "Kuwait"},
    {"KG", "Kyrgyzstan"},
    {"LA", "Laos"},
    {"LV", "Latvia"},
    {"LB", "Lebanon"},
    {"LS", "Lesotho"},
    {"LR", "Liberia"},
    {"LY", "Libya"},
    {"LI", "Liechtenstein"},
    {"LT", "Lithuania"},
    {"LU", "Luxembourg"},
    {"MO", "Macau"},
    {"MK", "Macedonia"},
    {"MG", "Madagascar"},
    {"MW", "Malawi"},
    {"MY", "Malaysia"},
    {"MV", "Maldives"},
    {"ML", "Mali"},
    {"MT", "Malta"},
    {"MH", "Marshall Islands"},
    {"MQ", "Martinique"},
    {"MR", "Mauritania"},
    {"MU", "Mauritius"},
    {"YT", "Mayotte"},
    {"MX", "Mexico"},
    {"FM", "Micronesia"},
    {"MI", "Midway Islands"},
    {"MD", "Moldova"},
    {"MC", "Monaco"},
    {"MN", "Mongolia"},
    {"MS", "Montserrat"},
    {"MA", "Morocco"},
    {"MZ", "Mozambique"},
    {"MM", "Myanmar"},
    {"NA", "Nambia"},
    {"NR", "Nauru"},
    {"NP", "Nepal"},
    {"AN", "Netherland Antilles"},
    {"NL", "Netherlands"},
    {"NC", "New Caledonia"},
    {"NZ", "New Zealand"},
    {"NI", "Nicaragua"},
    {"NE", "Niger"},
    {"NG", "Nigeria"},
    {"NU", "Niue"},
    {"NF", "Norfolk Island"},
    {"NO", "Norway"},
    {"OM", "Oman"},
    {"PK", "Pakistan"},
    {"PW", "Palau Island"},
    {"PS", "Palestine"},
    {"PA", "Panama"},
    {"PG", "Papua New Guinea"},
    {"PY", "Paraguay"},
    {"PE", "Peru"},
    {"PH", "Philippines"},
    {"PN", "Pitcairn Island"},
    {"PL", "Poland"},
    {"PT", "Portugal"},
    {"PR", "Puerto Rico"},
    {"QA", "Qatar"},
    {"RE", "Reunion"},
    {"RO", "Romania"},
    {"RU", "Russia"},
    {"RW", "Rwanda"},
    {"WS", "Samoa"},
    {"SM", "San Marino"},
    {"ST", "Sao Tome & Principe"},
    {"SA", "Saudi Arabia"},
    {"SN", "Senegal"},
    {"CS", "Serbia & Montenegro"},
    {"SC", "Seychelles"},
    {"SL", "Sierra Leone"},
    {"SG", "Singapore"},
    {"SK", "Slovakia"},
    {"SI", "Slovenia"},
    {"SB", "Solomon Islands"},
    {"SO", "Somalia"},
    {"ZA", "South Africa"},
    {"ES", "Spain"},
    {"LK", "Sri Lanka"},
    {"SH", "St Helena"},
    {"KN", "St Kitts-Nevis"},
    {"LC", "St Lucia"},
    {"MB", "St Maarten"},
    {"PM", "St Pierre & Miquelon"},
    {"VC", "St Vincent & Grenadines"},
    {"SD", "Sudan"},
    {"SR", "Suriname"},
    {"SJ", "Svalbard"},
    {"SZ", "Swaziland"},
    {"SE", "Sweden"},
    {"CH", "Switzerland"},
    {"SY", "Syria"},
    {"TA", "Tahiti"},
    {"TW", "Taiwan"},
    {"TJ", "Tajikistan"},
    {"TZ", "Tanzania"},
    {"TH", "Thailand"},
    {"TG", "Togo"},
    {"TK", "Tokelau"},
    {"TO", "Tonga"},
    {"TT", "Trinidad & Tobago"},
    {"TN", "Tunisia"},
    {"TR", "Turkey"},
    {"TM", "Turkmenistan"},
    {"TC", "Turks & Caicos Is"},
    {"TV", "Tuvalu"},
    {"UG", "Uganda"},
    {"UA", "Ukraine"},
    {"AE", "United Arab Emirates"},
    {"US", "United States of America"},
    {"UY", "Uruguay"},
    {"UZ", "Uzbekistan"},
    {"VU", "Vanuatu"},
    {"VS", "Vatican City State"},
    {"VE", "Venezuela"},
    {"VN", "Vietnam"},
    {"VG", "Virgin Islands (Brit)"},
    {"VI", "Virgin Islands (USA)"},
    {"WK", "Wake Island"},
    {"WF", "Wallis & Futana Is"},
    {"EH", "Western Sahara"},
    {"YE", "Yemen"},
    {"ZM", "Zambia"},
    {"ZW", "Zimbabwe"},
};

// image_ holds the copied image last given to the widget through show. The widget is only pointed
// at it, so this object deletes it.
Box_Picture::~Box_Picture()
{
    delete image_;
}

// Shows an RGB picture of width by height pixels at three bytes each, so rgb must hold
// width*height*3 bytes; 64 by 64 needs 12,288. The picture shown before is deleted once the widget
// holds the new one.
void Box_Picture::show(Fl_Widget& widget, const uint8_t* rgb, int width, int height)
{
    // copy() gives an image that owns its pixels: the caller's buffer may go.
    Fl_RGB_Image view(rgb, width, height, 3);
    Fl_RGB_Image* owned = static_cast<Fl_RGB_Image*>(view.copy());
    // The widget is switched to the new image before the old one is deleted, so it never points at
    // a deleted image.
    widget.image(owned);
    delete image_;
    image_ = owned;
    widget.redraw();
}

// Empties the box and frees its image. image_ is null afterwards, so a later show or the
// destructor deletes nothing twice.
void Box_Picture::clear(Fl_Widget& widget)
{
    // As in show, the widget lets go of the image before the image is deleted.
    widget.image(nullptr);
    delete image_;
    image_ = nullptr;
    widget.redraw();
}

// Reads the file through the read_data seam and decodes it to RGB. If that fails, the box is
// cleared rather than left showing the previous picture.
void Setup_UI::show_picture_file(Fl_Widget& box, Box_Picture& picture, const std::string& name)
{
    Image rgb;
    if (read_picture_rgb(seams_.read_data, name, rgb))
        picture.show(box, rgb.pixels.data(), rgb.width, rgb.height);
    else
        picture.clear(box);
}

// Stores the first two characters of code as the profile's country, zero-terminated in its
// three-byte field, and shows the matching flag. Code "DE" gives data/flags/DE.gif. A flag that
// cannot be read leaves the flag box empty.
void Setup_UI::set_country(const char* code)
{
    char(&country)[3] = profile().online.country;
    country[0] = code[0];
    country[1] = code[1];
    country[2] = '\0';
    show_picture_file(*profile_editor.flag_box, flag_picture, std::string("data/flags/") + country + ".gif");
}

// Asks for an avatar picture through the choose_picture seam. With no seam, the empty Chosen_File
// counts as a cancel. An error from the chooser wins over any file it names.
void Setup_UI::choose_avatar_picture()
{
    const Chosen_File chosen =
        seams_.choose_picture ? seams_.choose_picture("select a picture (gif, jpg, tga, png):") : Chosen_File{};
    if (!chosen.error.empty()) {
        log_error("ERROR: " + chosen.error + "\n");
        return;
    }
    if (chosen.file.empty()) {
        log_error("*** CANCEL\n");
        return;
    }
    // The refresh and the redraw follow whether or not the picture was taken. On failure
    // reload_avatar has already told the player.
    reload_avatar(chosen.file);
    refresh(world_);
    profile_editor.avatar_box->redraw();
    // Reached only when a file was chosen: the name input then gets the focus on its tab.
    focus_name_input();
}

void Setup_UI::focus_name_input()
{
    // The input is on the "Profile" tab, which comes to the front for it.
    profile_editor.tabs->value(profile_editor.profile_tab);
    profile_editor.name->take_focus();
}

// take_avatar_picture reads the file into the profile's online record. Only when it succeeds is
// the avatar box rebuilt from the profile, so on failure the box keeps its old picture. Returns
// false after a message box.
bool Setup_UI::reload_avatar(const std::string& file_name)
{
    if (!take_avatar_picture(seams_.read_data, file_name, profile().online)) {
        show_message("this picture could not be read: " + file_name);
        return false;
    }
    load_avatar_image();
    return true;
}

// Shows the profile's stored avatar, avatar_size pixels square, or the stock unknown.jpg when none
// is stored. It then sets the name box label to the profile's name, which reads "empty" only when
// the profile has neither a name nor an avatar.
void Setup_UI::load_avatar_image()
{
    Profile_Editor_Widgets& e = profile_editor;
    const Player_Profile& p = profile();
    if (p.online.avatar_present)
        avatar_picture.show(*e.avatar_box, p.online.avatar, avatar_size, avatar_size);
    else
        show_picture_file(*e.avatar_box, avatar_picture, "data/avatars/unknown.jpg");
    name_box_label_ = shown_text(p.online.name, sizeof p.online.name);
    if (name_box_label_.empty() && !p.online.avatar_present)
        name_box_label_ = "empty";
    // The box keeps the pointer: the text lives in this object.
    e.name_box->label(name_box_label_.c_str());
    e.name_box->redraw();
    e.avatar_box->redraw();
}

// Hands avatar_site_page to platform::open_url; nothing in the profile changes.
void Setup_UI::open_avatar_site()
{
    platform::open_url(avatar_site_page);
}

// Lets the player pick a WAV file for the sound event chosen in sound_file, and shows the chosen
// name in wav_name.
void Setup_UI::choose_wav_file()
{
    const std::string name = seams_.choose_file ? seams_.choose_file("select a wav - sound file:", "*.wav") : "";
    if (name.empty())
        return;
    profile_editor.wav_name->value(name.c_str());
    std::vector<uint8_t> wav;
    const int item = profile_editor.sound_file->value();
    // The name shows in the input even when the file cannot be read or no event is chosen. The
    // sound is loaded only with a read_data seam, a successful read, an item from 0 to
    // sound_event_count - 1 and a world.
    if (!seams_.read_data || !seams_.read_data(name, wav) || item < 0 || item >= sound_event_count)
        return;
    // The event's stored file name stays: the new sound lasts until the sounds are loaded again.
    if (world_)
        world_->load_sound(profile().sounds[item], wav);
}

// Plays the chosen event with whatever buffer it holds now, which may be one that choose_wav_file
// just loaded. A value of -1 (nothing chosen) or no world plays nothing.
void Setup_UI::play_chosen_sound()
{
    const int item = profile_editor.sound_file->value();
    if (world_ && item >= 0 && item < sound_event_count)
        world_->play_sound(profile().sounds[item]);
}

// An empty name, from a cancel or from a missing choose_file seam, changes nothing.
// choose_playlist does the same for XML playlists.
void Setup_UI::choose_music_archive()
{
    const std::string name = seams_.choose_file ? seams_.choose_file("select a music archive:", "*.pak") : "";
    if (!name.empty())
        open_music_archive(name);
}

void Setup_UI::choose_playlist()
{
    const std::string name = seams_.choose_file ? seams_.choose_file("select a playlist:", "*.xml") : "";
    if (!name.empty())
        open_playlist(name);
}

// take_music_archive decides the outcome and records it. Opening an archive clears the playlist
// input and opening a playlist clears the archive input, so the inputs show one source at a time.
// The song list is refilled only with a world, as the titles come from it.
void Setup_UI::open_music_archive(const std::string& name)
{
    const Music_Source taken = take_music_archive(name, profile(), world_);
    if (taken == Music_Source::not_found) {
        // The input shows the archive that is kept, not the name that failed.
        show_music_archive();
        show_message("music archive file not found!");
    }
    // Every outcome but opened ends here. For not_found, the archive input has been reset to the
    // kept archive first.
    if (taken != Music_Source::opened)
        return;
    profile_editor.playlist->value("");
    profile_editor.music_archive->value(name.c_str());
    if (world_)
        fill_song_list();
}

// Works as open_music_archive does, but for a playlist. On not_found only the message is shown,
// and the playlist input keeps what it held.
void Setup_UI::open_playlist(const std::string& name)
{
    const Music_Source taken = take_playlist(name, world_);
    if (taken == Music_Source::not_found)
        show_message("playlist file not found!");
    if (taken != Music_Source::opened)
        return;
    profile_editor.music_archive->value("");
    profile_editor.playlist->value(name.c_str());
    if (world_)
        fill_song_list();
}

// strnlen stops at the end of the field, so a name that fills it without a zero byte still shows
// whole, and nothing past the field is read. value() copies the text, so the temporary string may
// end with the statement.
void Setup_UI::show_music_archive()
{
    const Player_Profile& p = profile();
    profile_editor.music_archive->value(std::string(p.music_archive, strnlen(p.music_archive, sizeof p.music_archive)).c_str());
}

// Sets the archive and playlist inputs from the profile in the same bounded way, then the song
// list from the world.
void Setup_UI::fill_music_widgets()
{
    const Player_Profile& p = profile();
    show_music_archive();
    profile_editor.playlist->value(std::string(p.playlist, strnlen(p.playlist, sizeof p.playlist)).c_str());
    fill_song_list();
}

// With no songs the choice is set to -1, so play_chosen_song plays nothing; otherwise the first
// song is chosen.
void Setup_UI::fill_song_list()
{
    const std::vector<std::string> titles = song_titles(world_);
    // Every song its own item, so item i plays song i (equal titles, '/' and '&' included).
    fill_menu_items(*profile_editor.song, titles);
    profile_editor.song->value(titles.empty() ? -1 : 0);
}

// Shows the file, description and cover of song index. A negative index, an index past the list or
// no world shows nothing. copy_label keeps its own copies, so the local list may go.
void Setup_UI::show_song(int index)
{
    if (!world_ || index < 0)
        return;
    const std::vector<Setup_Song> songs = world_->songs();
    if (index >= static_cast<int>(songs.size()))
        return;
    Profile_Editor_Widgets& e = profile_editor;
    e.song_file->copy_label(songs[size_t(index)].file.c_str());
    e.song_description->copy_label(songs[size_t(index)].description.c_str());
    e.song_file->redraw();
    e.song_description->redraw();
    // A song without a cover, or with a cover that cannot be read, leaves the cover box showing
    // what it showed before.
    Image rgb;
    if (!songs[size_t(index)].cover.empty() && read_picture_rgb(seams_.read_data, songs[size_t(index)].cover, rgb))
        cover_picture.show(*e.cover, rgb.pixels.data(), rgb.width, rgb.height);
}

// Plays the song at the chosen item's index, as fill_song_list gives item i to song i. An item of
// -1 (no songs) plays nothing.
void Setup_UI::play_chosen_song()
{
    const int item = profile_editor.song->value();
    if (world_ && item >= 0)
        world_->play_song(item);
}
