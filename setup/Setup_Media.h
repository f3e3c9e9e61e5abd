#pragma once
// The pictures and music sources of the profile editor without the toolkit: picture files read
// into RGB, the avatar fitted into the profile, and the music archive and playlist handed to the
// running game.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Image;
struct Profile_online;
struct Player_Profile;
class Setup_World;

// A record of the program's data archive, or the loose file of that path; false when neither
// is there.
using Data_Reader = std::function<bool(const std::string& name, std::vector<uint8_t>& bytes)>;

// Picture files larger than this are not read.
constexpr uint64_t max_picture_file_bytes = 32u << 20;

// Reads and decodes a picture file into 3-channel RGB, rows top first. False, with a log line
// naming the file, when it is too large, missing or does not decode.
bool read_picture_rgb(const Data_Reader& read_data, const std::string& name, Image& rgb);

// An RGB picture (rows top first) as the 128 x 128 RGB avatar: shrunk (nearest neighbour, sides
// in proportion, at least one pixel) when a side is above 128, centred on black.
void fit_avatar(const Image& rgb, uint8_t* avatar);

// Takes the picture file into the avatar (present flag set, pixels fitted); false, with nothing
// changed, when it cannot be read.
bool take_avatar_picture(const Data_Reader& read_data, const std::string& file_name, Profile_online& online);

// What became of a music source that was chosen or typed.
enum class Music_Source { none, not_found, opened };

// A music archive: a name that names no readable file is not found; else its name is kept in
// the profile (when it fits its field whole: cut short it would name another file) and the
// running game, if any, plays from it.
Music_Source take_music_archive(const std::string& name, Player_Profile& profile, Setup_World* world);
// A playlist: the same, but its name is not kept.
Music_Source take_playlist(const std::string& name, Setup_World* world);
// The song choice's items: the running game's song titles, "no title" for a song without one.
std::vector<std::string> song_titles(Setup_World* world);
