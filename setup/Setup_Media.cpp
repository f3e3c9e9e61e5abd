// Avatar pictures and music sources of the profile editor, without the toolkit.
#include "setup/Setup_Media.h"

#include <algorithm>
#include <cstring>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "settings/Player_Profile.h"
#include "platform/Files.h"
#include "base/Image.h"
#include "setup/Picture_Rgb.h"
#include "setup/Setup_World.h"

// Turns picture files into the profile's avatar and hands music sources to the running game.
// read_picture_rgb reads the bytes through the given reader and decodes them to RGB.
// take_avatar_picture calls it and, only when that succeeds, sets the present flag and lets
// fit_avatar write the pixels. take_music_archive and take_playlist first check that the name is a
// readable file, then load it into the world if there is one. song_titles reads the world's song
// list back for the song choice.
bool read_picture_rgb(const Data_Reader& read_data, const std::string& name, Image& rgb)
{
    // The size limit is checked only when the platform reports a size for this name; a name
    // reached only through the reader skips the check.
    uint64_t size = 0;
    if (platform::file_size(name, size) && size > max_picture_file_bytes) {
        log_error("\npicture file too large: " + name);
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!read_data || !read_data(name, bytes) || !decode_picture_rgb(name, bytes, rgb)) {
        log_error("\nimage not found or unknown type: " + name);
        return false;
    }
    return true;
}

void fit_avatar(const Image& rgb, uint8_t* avatar)
{
    int32_t width = rgb.width;
    int32_t height = rgb.height;
    if (width > avatar_size || height > avatar_size) {
        // f is the longer side divided by 128 (0.0078125 is 1/128). So 512 x 256 becomes 128 x 64,
        // and 1000 x 3 becomes 128 x 0, which the max raises to 1.
        const double f = std::max(width, height) * 0.0078125;
        width = std::max(1, static_cast<int32_t>(rgb.width / f));
        height = std::max(1, static_cast<int32_t>(rgb.height / f));
    }
    std::memset(avatar, 0, avatar_size * avatar_size * 3);
    // Centring offsets: for 128 x 64 they are x0 = 0 and y0 = 32. The bands outside the picture
    // stay black from the memset.
    const int32_t x0 = (avatar_size - width) / 2;
    const int32_t y0 = (avatar_size - height) / 2;
    for (int32_t r = 0; r < height; ++r) {
        // Nearest-neighbour source row, multiplied in 64 bits. For 256 rows shrunk to 64, row r
        // reads source row 4r.
        const int32_t from_y = int32_t(int64_t(r) * rgb.height / height);
        for (int32_t c = 0; c < width; ++c) {
            const int32_t from_x = int32_t(int64_t(c) * rgb.width / width);
            std::memcpy(&avatar[(size_t(y0 + r) * avatar_size + size_t(x0 + c)) * 3], rgb.pixel_at(from_x, from_y), 3);
        }
    }
}

bool take_avatar_picture(const Data_Reader& read_data, const std::string& file_name, Profile_online& online)
{
    Image rgb;
    if (!read_picture_rgb(read_data, file_name, rgb))
        return false;
    online.avatar_present = 1;
    fit_avatar(rgb, online.avatar);
    return true;
}

Music_Source take_music_archive(const std::string& name, Player_Profile& profile, Setup_World* world)
{
    if (name.empty())
        return Music_Source::none;
    if (!platform::file_readable(name))
        return Music_Source::not_found;
    // The name is kept only when it fits with its terminator. A longer one is logged and not kept,
    // but it is still loaded into the world below.
    if (name.size() < sizeof profile.music_archive) {
        set_text_field(profile.music_archive, name.c_str());
    } else {
        log_error("\nmusic archive name too long to be kept: " + name);
    }
    if (world)
        world->load_music_archive(name);
    return Music_Source::opened;
}

Music_Source take_playlist(const std::string& name, Setup_World* world)
{
    if (name.empty())
        return Music_Source::none;
    if (!platform::file_readable(name))
        return Music_Source::not_found;
    if (world)
        world->load_playlist_file(name);
    return Music_Source::opened;
}

std::vector<std::string> song_titles(Setup_World* world)
{
    std::vector<std::string> titles;
    if (world)
        for (const Setup_Song& song : world->songs())
            titles.push_back(song.title.empty() ? "no title" : song.title);
    return titles;
}
