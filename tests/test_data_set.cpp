// The game's data set in the built program: every name the program uses is in its archive,
// every XML parses into what its reader expects, every WAV opens with freealut, every Ogg with
// libvorbisfile, and every picture has the format and size its reader and drawing expect and
// decodes with the game's own decoders.
#include <gtest/gtest.h>

#include <AL/alut.h>
#include <tinyxml.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Data_Archive.h"
#include "base/Shared_Helpers.h"
#include "base/Image.h"
#include "tests/Test_Files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the expected archive names one per line, skipping empty lines and lines starting with '#'.
// If the file cannot be opened, getline fails at once and the list is empty.
std::vector<std::string> listed_names()
{
    std::ifstream in(std::string(QM_SOURCE_DIR) + "/tests/data_names.txt");
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#')
            names.push_back(line);
    return names;
}

// The program's archive, read once, with no loose data/ folder in reach.
class Data_Set : public ::testing::Test {
protected:
    // The containers are allocated before the archive is opened. That way, when the open fails and
    // the setup returns early, the tests and TearDownTestSuite still find valid, empty objects,
    // and archive_names_ stays empty, which the first test asserts on. The working directory is
    // switched to an empty temporary one, so no loose data folder can answer a read. Only listed
    // names are read into entries_.
    static void SetUpTestSuite()
    {
        names_ = new std::vector<std::string>(listed_names());
        entries_ = new std::map<std::string, Bytes>;
        archive_names_ = new std::vector<std::string>;
        Temp_Dir elsewhere;
        Scoped_Cwd cwd(elsewhere.path());
        Data_Archive archive;
        if (!archive.open(QM_EXECUTABLE))
            return;
        *archive_names_ = archive.names();
        for (const std::string& name : *names_) {
            Bytes bytes;
            if (archive.read_entry(name, bytes))
                (*entries_)[name] = bytes;
        }
    }
    static void TearDownTestSuite()
    {
        delete names_;
        delete entries_;
        delete archive_names_;
    }

    // Matches the extension case-insensitively, without the dot, and only against the listed
    // names, not against everything the archive holds.
    static std::vector<std::string> with_extension(const std::string& extension)
    {
        std::vector<std::string> out;
        for (const std::string& name : *names_)
            if (to_lower_ascii(file_extension(name)) == extension)
                out.push_back(name);
        return out;
    }
    // A name that was never read gets a reference to a static empty vector. The reference stays
    // valid after the call, and the size checks that follow fail instead of the lookup throwing.
    static const Bytes& entry(const std::string& name)
    {
        static const Bytes none;
        const auto it = entries_->find(name);
        return it == entries_->end() ? none : it->second;
    }
    // The bytes are copied into a std::string to gain the terminating NUL that Parse needs. Empty
    // bytes count as a failure even though they are still parsed.
    static bool parse(const std::string& name, TiXmlDocument& doc)
    {
        const Bytes& b = entry(name);
        doc.Parse(std::string(b.begin(), b.end()).c_str());
        return !b.empty() && !doc.Error();
    }

    // Created in SetUpTestSuite and shared by every test in the suite until TearDownTestSuite
    // deletes them.
    static std::vector<std::string>* names_;
    static std::map<std::string, Bytes>* entries_;
    static std::vector<std::string>* archive_names_;
};

std::vector<std::string>* Data_Set::names_ = nullptr;
std::map<std::string, Bytes>* Data_Set::entries_ = nullptr;
std::vector<std::string>* Data_Set::archive_names_ = nullptr;

// Reads a little-endian 16-bit value, or gives 0 when fewer than two bytes remain at that offset.
// For example, bytes 0x34, 0x12 give 0x1234.
uint32_t le16(const Bytes& b, size_t at)
{
    return at + 1 < b.size() ? uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 : 0;
}

uint32_t be16(const Bytes& b, size_t at)
{
    return at + 1 < b.size() ? uint32_t(b[at]) << 8 | uint32_t(b[at + 1]) : 0;
}

// Built from two bounds-checked halves, so bytes past the end read as 0 instead of going out of
// range.
uint32_t be32(const Bytes& b, size_t at)
{
    return be16(b, at) << 16 | be16(b, at + 2);
}

// What a picture's header says; channels as the game's decoder will give them.
struct Picture_Info {
    bool valid = false;
    int width = 0, height = 0, channels = 0;
};

// Byte 2 is the TGA image type (2 for uncompressed true-colour, 3 for uncompressed grey), and byte
// 1 must say there is no colour map. The bits per pixel at byte 16 map to channels: 32 gives 4, 24
// gives 3, 8 gives 1. For example, a 64 x 64 8-bit sheet needs at least 18 + ID length + 4096
// bytes.
Picture_Info tga_info(const Bytes& b)
{
    Picture_Info i;
    if (b.size() < 18 || (b[2] != 2 && b[2] != 3) || b[1] != 0)
        return i;
    i.width = int(le16(b, 12));
    i.height = int(le16(b, 14));
    i.channels = b[16] / 8;
    // Uncompressed: the pixels must be all there, right after the header and the ID field.
    i.valid = (b[16] == 8 || b[16] == 24 || b[16] == 32) &&
              b.size() >= 18u + b[0] + size_t(i.width) * size_t(i.height) * size_t(i.channels);
    return i;
}

// Walks the segments from just after the FF D8 start marker. Each segment's big-endian length
// counts its own two length bytes, so the next marker is at at + 2 + length. The walk stops at the
// first baseline frame (C0), reading height at +5, width at +7 and components at +9. Any other
// frame type, or a byte that is not FF, ends the walk and the result stays invalid. Being valid
// also needs the FF D9 end marker as the last two bytes.
Picture_Info jpeg_info(const Bytes& b)
{
    Picture_Info i;
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return i;
    for (size_t at = 2; at + 9 < b.size() && b[at] == 0xFF;) {
        const uint8_t marker = b[at + 1];
        if (marker == 0xC0) { // baseline frame: height, width, components
            i.height = int(be16(b, at + 5));
            i.width = int(be16(b, at + 7));
            i.channels = b[at + 9];
            i.valid = i.channels == 3 && b[b.size() - 2] == 0xFF && b[b.size() - 1] == 0xD9;
            return i;
        }
        at += 2 + be16(b, at + 2);
    }
    return i;
}

// After the 8-byte signature and the 4-byte chunk length, IHDR holds width at 16, height at 20,
// bit depth at 24 and colour type at 25. The 33 bytes cover 8 + 4 + 4 + 13 of data + 4 of CRC.
Picture_Info png_info(const Bytes& b)
{
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Picture_Info i;
    if (b.size() < 33 || std::memcmp(b.data(), signature, 8) != 0 || std::memcmp(&b[12], "IHDR", 4) != 0)
        return i;
    i.width = int(be32(b, 16));
    i.height = int(be32(b, 20));
    const uint8_t depth = b[24], colour = b[25];
    // Colour type 6 is RGBA and 2 is RGB; any other type leaves 0 channels and the picture
    // invalid.
    i.channels = colour == 6 ? 4 : (colour == 2 ? 3 : 0);
    i.valid = depth == 8 && i.channels != 0; // the decoder takes 8-bit RGB and RGBA
    return i;
}

// Only the GIF89a signature is accepted. Width and height come from the logical screen at offsets
// 6 and 8, and the top bit of byte 10 marks a global colour table.
Picture_Info gif_info(const Bytes& b)
{
    Picture_Info i;
    if (b.size() < 14 || std::memcmp(b.data(), "GIF89a", 6) != 0)
        return i;
    i.width = int(le16(b, 6));
    i.height = int(le16(b, 8));
    i.channels = 3;
    i.valid = (b[10] & 0x80) != 0 && b.back() == 0x3B; // global colour table; trailer
    return i;
}

// Any other extension returns a default, invalid record.
Picture_Info picture_info(const std::string& name, const Bytes& b)
{
    const std::string ext = to_lower_ascii(file_extension(name));
    if (ext == "tga")
        return tga_info(b);
    if (ext == "jpg")
        return jpeg_info(b);
    if (ext == "png")
        return png_info(b);
    if (ext == "gif")
        return gif_info(b);
    return {};
}

// v & (v - 1) clears the lowest set bit, which leaves 0 only for a single bit. For example, 128 &
// 127 = 0, while 96 & 95 = 64. Zero and negatives are rejected first.
bool power_of_two(int v)
{
    return v > 0 && (v & (v - 1)) == 0;
}

} // namespace

TEST_F(Data_Set, EveryListedNameIsInTheProgramsArchiveAndNothingElse)
{
    // An archive that failed to open leaves archive_names_ empty, and this stops the test here.
    ASSERT_FALSE(archive_names_->empty()) << "no archive in " << QM_EXECUTABLE;
    for (const std::string& name : *names_)
        EXPECT_EQ(entries_->count(name), 1u) << "missing: " << name;
    const std::set<std::string> listed(names_->begin(), names_->end());
    // The reverse check: the archive may hold nothing that is not listed.
    for (const std::string& name : *archive_names_)
        EXPECT_EQ(listed.count(name), 1u) << "in the archive but not in the list: " << name;
    // The program asks for flags by their upper-case code, and the archive keeps that case.
    EXPECT_NE(std::find(archive_names_->begin(), archive_names_->end(), "data/flags/AD.gif"),
              archive_names_->end());
}

TEST_F(Data_Set, EveryXmlParses)
{
    const std::vector<std::string> xml = with_extension("xml");
    ASSERT_EQ(xml.size(), 5u);
    for (const std::string& name : xml) {
        TiXmlDocument doc;
        EXPECT_TRUE(parse(name, doc)) << name << ": " << doc.ErrorDesc();
    }
}

TEST_F(Data_Set, ListsNameFilesThatExist)
{
    struct List_Case {
        const char* list;
        const char* root;
        const char* element;
        std::vector<const char*> attributes; // each names a file; the sky's are under "data/"
        size_t count;
    };
    const List_Case cases[] = {
        {"data/textures.xml", "files", "file", {"fname"}, 8},
        {"data/sky_bluedream.xml", "skybox", "image", {"file"}, 6},
        {"data/music/music.xml", "music", "song", {"fname", "cover_image"}, 3},
    };
    for (const List_Case& c : cases) {
        SCOPED_TRACE(c.list);
        TiXmlDocument doc;
        ASSERT_TRUE(parse(c.list, doc));
        ASSERT_TRUE(doc.RootElement());
        EXPECT_STREQ(doc.RootElement()->Value(), c.root);
        size_t count = 0;
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement(c.element); e;
             e = e->NextSiblingElement(c.element), ++count)
            for (const char* attribute : c.attributes) {
                const char* value = e->Attribute(attribute);
                ASSERT_TRUE(value) << attribute;
                // The skybox's file names are relative to "data/", while the other lists give full
                // names.
                const std::string file = std::string(c.root) == "skybox" ? std::string("data/") + value : value;
                EXPECT_EQ(entries_->count(file), 1u) << file;
            }
        EXPECT_EQ(count, c.count);
    }
    TiXmlDocument songs;
    ASSERT_TRUE(parse("data/music/music.xml", songs));
    for (const TiXmlElement* e = songs.RootElement()->FirstChildElement("song"); e; e = e->NextSiblingElement("song"))
        EXPECT_TRUE(e->Attribute("title") && e->Attribute("description"));
}

TEST_F(Data_Set, FontDescriptorsMatchTheirSheets)
{
    struct Font_Case {
        const char* sheet;
        int size;      // sheet width and height
        int channels;  // 4 for the big font, 1 for the letter font
        int first, last;
    };
    const Font_Case cases[] = {
        {"data/font/verdana_50pt_bold_32bit.tga", 512, 4, 32, 255},
        {"data/font/silkscreen_5x5pt.tga", 64, 1, 32, 126},
    };
    for (const Font_Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        const Bytes& sheet = entry(c.sheet);
        const Picture_Info info = tga_info(sheet);
        ASSERT_TRUE(info.valid);
        EXPECT_EQ(info.width, c.size);
        EXPECT_EQ(info.height, c.size);
        EXPECT_EQ(info.channels, c.channels);
        TiXmlDocument doc;
        // A sheet's descriptor has the sheet's own name with ".xml" appended.
        ASSERT_TRUE(parse(std::string(c.sheet) + ".xml", doc));
        const TiXmlElement* font = doc.FirstChildElement("font");
        ASSERT_TRUE(font);
        const TiXmlElement* common = font->FirstChildElement("common");
        const TiXmlElement* chars = font->FirstChildElement("chars");
        ASSERT_TRUE(font->FirstChildElement("info") && common && chars && chars->FirstChildElement("char"));
        int scale_w = 0, scale_h = 0, size = 0;
        // QueryIntAttribute leaves the variable at 0 when the attribute is missing, so a missing
        // attribute fails the equality checks that follow.
        common->QueryIntAttribute("scaleW", &scale_w);
        common->QueryIntAttribute("scaleH", &scale_h);
        font->FirstChildElement("info")->QueryIntAttribute("size", &size);
        EXPECT_EQ(scale_w, c.size); // the game uploads the sheet at these sizes
        EXPECT_EQ(scale_h, c.size);
        EXPECT_GT(size, 0);
        EXPECT_FALSE(font->FirstChildElement("kerning"));
        std::set<int> ids;
        for (const TiXmlElement* ch = chars->FirstChildElement("char"); ch; ch = ch->NextSiblingElement("char")) {
            // The -1 defaults make a missing attribute fail the range assertions below.
            int id = -1, x = -1, y = -1, w = -1, h = -1;
            ch->QueryIntAttribute("id", &id);
            ch->QueryIntAttribute("x", &x);
            ch->QueryIntAttribute("y", &y);
            ch->QueryIntAttribute("width", &w);
            ch->QueryIntAttribute("height", &h);
            SCOPED_TRACE(id);
            // insert reports false for an id already seen, which catches duplicates.
            EXPECT_TRUE(ids.insert(id).second);
            ASSERT_TRUE(id >= c.first && id <= c.last);
            ASSERT_TRUE(x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= c.size && y + h <= c.size);
            if (c.channels != 1)
                continue;
            // A letter becomes a piece with one cube per set pixel: at most 64.
            int set = 0;
            for (int r = 0; r < h; ++r)
                for (int col = 0; col < w; ++col)
                    set += sheet[18 + size_t((y + r) * c.size + x + col)] != 0;
            EXPECT_LE(set, 64);
            EXPECT_EQ(set == 0, id == ' ');
        }
        // With no duplicates and every id in range, this many ids means every code from first to
        // last is present: 224 for the big font, 95 for the letter font.
        EXPECT_EQ(ids.size(), size_t(c.last - c.first + 1));
    }
}

TEST_F(Data_Set, EveryWavBecomesAnOpenAlBufferThroughFreealut)
{
    const std::vector<std::string> wavs = with_extension("wav");
    ASSERT_EQ(wavs.size(), 42u);
    // The last argument 0 keeps any ALSOFT_DRIVERS value already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0); // no sound card needed: OpenAL Soft's null output
    ASSERT_TRUE(alutInit(nullptr, nullptr)) << alutGetErrorString(alutGetError());
    for (const std::string& name : wavs) {
        SCOPED_TRACE(name);
        const Bytes& b = entry(name);
        ASSERT_GT(b.size(), 44u);
        // Bytes 12 to 15 hold the chunk ID that follows the RIFF/WAVE header, and the audio format
        // at byte 20 is 1 for PCM.
        EXPECT_EQ(std::string(b.begin() + 12, b.begin() + 16), "fmt ");
        EXPECT_EQ(le16(b, 20), 1u); // PCM
        // The same call the game loads its sound effects with.
        const ALuint buffer = alutCreateBufferFromFileImage(b.data(), ALsizei(b.size()));
        ASSERT_NE(buffer, 0u) << alutGetErrorString(alutGetError());
        ALint frequency = 0, channels = 0, bits = 0, size = 0;
        alGetBufferi(buffer, AL_FREQUENCY, &frequency);
        alGetBufferi(buffer, AL_CHANNELS, &channels);
        alGetBufferi(buffer, AL_BITS, &bits);
        alGetBufferi(buffer, AL_SIZE, &size);
        EXPECT_EQ(frequency, 22050);
        EXPECT_EQ(channels, 1);
        EXPECT_EQ(bits, 16);
        // 1000 bytes of 16-bit mono at 22050 Hz is 500 samples, about 0.023 seconds.
        EXPECT_GT(size, 1000); // a few hundredths of a second at least
        alDeleteBuffers(1, &buffer);
    }
    alutExit();
}

namespace {

// A read cursor over byte vectors owned by entries_, which live until TearDownTestSuite.
struct Memory_File {
    const Bytes* bytes;
    size_t at;
};

// Copies at most size * count bytes, cut to what remains after the cursor, and returns the whole
// items read. A size of 0 returns 0 instead of dividing by zero. The cursor never passes the end,
// because the seek below clamps it.
size_t memory_read(void* to, size_t size, size_t count, void* source)
{
    Memory_File& f = *static_cast<Memory_File*>(source);
    const size_t n = std::min(size * count, f.bytes->size() - f.at);
    std::memcpy(to, f.bytes->data() + f.at, n);
    f.at += n;
    return size ? n / size : 0;
}

// SEEK_SET takes the offset as is, SEEK_CUR adds it to the cursor, and anything else counts from
// the end. The target is clamped into [0, size], and 0 is always returned.
int memory_seek(void* source, ogg_int64_t offset, int whence)
{
    Memory_File& f = *static_cast<Memory_File*>(source);
    const ogg_int64_t size = ogg_int64_t(f.bytes->size());
    const ogg_int64_t to = whence == SEEK_SET ? offset : (whence == SEEK_CUR ? ogg_int64_t(f.at) + offset : size + offset);
    f.at = size_t(std::clamp<ogg_int64_t>(to, 0, size));
    return 0;
}

long memory_tell(void* source)
{
    return long(static_cast<Memory_File*>(source)->at);
}

} // namespace

TEST_F(Data_Set, EveryOggOpensWithVorbisfileAndFillsBothStreamBuffers)
{
    const std::vector<std::string> oggs = with_extension("ogg");
    ASSERT_EQ(oggs.size(), 7u);
    for (const std::string& name : oggs) {
        SCOPED_TRACE(name);
        Memory_File file{&entry(name), 0};
        OggVorbis_File vf;
        // The close callback is null because nothing needs closing: the cursor lives on the stack
        // and the bytes belong to entries_.
        const ov_callbacks callbacks = {memory_read, memory_seek, nullptr, memory_tell};
        ASSERT_EQ(ov_open_callbacks(&file, &vf, nullptr, 0, callbacks), 0);
        const vorbis_info* info = ov_info(&vf, -1);
        EXPECT_EQ(info->channels, 2);
        EXPECT_EQ(info->rate, 44100);
        // The music stream fills two buffers of 204,800 bytes before it plays; shorter files
        // would never start.
        const ogg_int64_t pcm_bytes = ov_pcm_total(&vf, -1) * info->channels * 2;
        EXPECT_GT(pcm_bytes, 2 * 204800);
        char buffer[4096];
        int section = 0;
        // The arguments ask for little-endian (0), 16-bit words (2) and signed samples (1).
        EXPECT_GT(ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section), 0);
        ov_clear(&vf);
    }
}

TEST_F(Data_Set, PicturesHaveTheFormatsAndSizesTheGameDrawsThemAt)
{
    struct Size_Case {
        const char* name;
        int width, height, channels;
    };
    const Size_Case cases[] = {
        {"data/textures/grid_texture.tga", 128, 128, 4},
        {"data/textures/tile_texture.jpg", 128, 128, 3},
        {"data/textures/spheremap.jpg", 256, 256, 3},
        {"data/textures/billboard_star_bw.tga", 64, 64, 1}, // uploaded as alpha, tinted when drawn
        {"data/textures/opengl_small.tga", 128, 64, 4},     // drawn 100 x 50
        {"data/textures/dragon_bg_10x20.tga", 128, 256, 4},  // a 10 x 20 well's wall
        {"data/textures/bg_girl1.tga", 128, 128, 3},
        {"data/textures/how_to_play_expert.png", 512, 256, 4}, // drawn 512 x 256
        {"data/avatars/unknown.jpg", 128, 128, 3},              // the avatar's own size
        {"data/avatars/www_mugsmith.jpg", 200, 150, 3},         // in a 202 x 152 box
        {"data/music/floating_cover.png", 256, 256, 3},         // in a 260 x 260 button
    };
    std::map<std::string, Picture_Info> infos;
    for (const std::string& name : *names_) {
        const Picture_Info info = picture_info(name, entry(name));
        const std::string ext = to_lower_ascii(file_extension(name));
        if (ext == "tga" || ext == "jpg" || ext == "png" || ext == "gif") {
            EXPECT_TRUE(info.valid) << name;
            infos[name] = info;
        }
    }
    for (const Size_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A name missing from infos default-constructs a zero, invalid record, so the size checks
        // fail instead of the lookup throwing.
        const Picture_Info& i = infos[c.name];
        EXPECT_EQ(i.width, c.width);
        EXPECT_EQ(i.height, c.height);
        EXPECT_EQ(i.channels, c.channels);
    }
    for (const auto& [name, info] : infos) {
        SCOPED_TRACE(name);
        // rfind with position 0 can only match at the start, so this tests for a prefix.
        if (name.rfind("data/textures/", 0) == 0 || name.rfind("data/sky/", 0) == 0) {
            EXPECT_TRUE(power_of_two(info.width) && power_of_two(info.height)); // mipmaps, old GL
        }
        if (name.rfind("data/sky/", 0) == 0) {
            EXPECT_EQ(info.width, 512);
            EXPECT_EQ(info.height, 512);
        }
        if (name.rfind("data/flags/", 0) == 0) {
            EXPECT_LE(info.width, 100); // the flag box is 100 x 100
            EXPECT_LE(info.height, 100);
        }
    }
}

// Every picture decodes with the game's own decoders to the size and channels its header gives.
TEST_F(Data_Set, EveryPictureDecodesWithTheGamesDecoders)
{
    int pictures = 0;
    for (const std::string& name : *names_) {
        const std::string ext = to_lower_ascii(file_extension(name));
        if (ext != "tga" && ext != "jpg" && ext != "png" && ext != "gif")
            continue;
        SCOPED_TRACE(name);
        ++pictures;
        const Picture_Info info = picture_info(name, entry(name));
        Image image;
        ASSERT_TRUE(Image::load(name, entry(name), image));
        EXPECT_EQ(image.width, info.width);
        EXPECT_EQ(image.height, info.height);
        EXPECT_EQ(image.bytes_per_pixel, info.channels);
        // The pixel buffer must be tightly packed: width * height * bytes per pixel, with no row
        // padding.
        EXPECT_EQ(image.pixels.size(), size_t(image.width) * size_t(image.height) * size_t(image.bytes_per_pixel));
    }
    EXPECT_GT(pictures, 200);
}

TEST_F(Data_Set, TheDefaultMusicArchiveHoldsThePlaylistAndItsSongs)
{
    Data_Archive pak;
    // This archive is separate from the program. It must hold a music.xml identical to the
    // program's copy, and each song it names, byte for byte.
    ASSERT_TRUE(pak.open(QM_MUSIC_PAK));
    Bytes xml;
    ASSERT_TRUE(pak.read_entry("data/music/music.xml", xml));
    EXPECT_EQ(xml, entry("data/music/music.xml"));
    TiXmlDocument doc;
    doc.Parse(std::string(xml.begin(), xml.end()).c_str());
    ASSERT_FALSE(doc.Error());
    for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("song"); e; e = e->NextSiblingElement("song")) {
        Bytes song;
        EXPECT_TRUE(pak.read_entry(e->Attribute("fname"), song)) << e->Attribute("fname");
        EXPECT_EQ(song, entry(e->Attribute("fname")));
    }
}
