// The music: the decoder's memory callbacks, the Ogg stream heard through the loopback device
// across buffer refills and from song to song, the random song choice, the music sources, and
// damaged inputs that end in a log line and silence.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>

#include "base/Data_Archive.h"
#include "settings/Player_Profile.h"
#include "base/Random.h"
#include "tests/Log_Capture.h"
#include "tests/Sound_Fixture.h"
#include "tests/Test_Files.h"
#include "tools/Archive_Writer.h"

namespace {

std::string playlist_xml(const std::vector<std::string>& files)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<music>\n";
    for (const std::string& f : files)
        xml += "  <song fname=\"" + f + "\" title=\"t\"/>\n";
    return xml + "</music>\n";
}

std::vector<uint8_t> archive_of(const std::vector<Archive_Source>& sources)
{
    std::vector<uint8_t> bytes;
    std::string error;
    EXPECT_TRUE(build_archive(sources, 0, bytes, error)) << error;
    return bytes;
}

size_t count_of(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Steps until the music is first heard, then `count` more: each step's loudness and pitch.
struct Heard {
    std::vector<double> rms;
    std::vector<int> crossings;
};

Heard listen(Loopback_Engine& loop, int count)
{
    Heard heard;
    for (int i = 0; i < count; ++i) {
        const Step_Samples s = loop.step();
        heard.rms.push_back(s.rms());
        heard.crossings.push_back(s.crossings());
    }
    return heard;
}

} // namespace

namespace {

uint32_t page_size_at(const std::vector<uint8_t>& song, size_t at)
{
    uint32_t size = 27 + song[at + 26];
    for (uint32_t i = 0; i < song[at + 26]; ++i)
        size += song[at + 27 + i];
    return size;
}

// A song's header pages, then false page heads up to `size`.
std::vector<uint8_t> false_pages_song(uint64_t size)
{
    return with_false_page_heads(ogg_header_pages(tone_ogg(1.0f)), size);
}

std::vector<uint8_t> read_all(Ogg_Page_Reader& reader)
{
    std::vector<uint8_t> out;
    uint8_t piece[3000];
    for (size_t n; (n = reader.read(piece, sizeof piece)) > 0;)
        out.insert(out.end(), piece, piece + n);
    return out;
}

} // namespace

// The decoder's input: whole pages with a good checksum, front to back, the bytes between them
// passed over; a song without sound is refused within its budget of input and of checking.
TEST(Ogg_Pages, OnlyCheckedPagesPassAndASilentSongIsRefusedWithinItsBudget)
{
    Temp_Dir dir;
    const std::vector<uint8_t> song = tone_ogg(3.0f);
    std::vector<uint8_t> with_junk;
    for (size_t at = 0; at < song.size();) {
        const uint32_t size = page_size_at(song, at);
        with_junk.insert(with_junk.end(), song.begin() + static_cast<std::ptrdiff_t>(at),
                         song.begin() + static_cast<std::ptrdiff_t>(at + size));
        // A false page head (its checksum fails) and bytes of nothing between the pages.
        std::vector<uint8_t> junk = bytes_of("OggS\0\0 no page at all");
        junk.resize(300, 0x4F);
        with_junk.insert(with_junk.end(), junk.begin(), junk.end());
        at += size;
    }
    const uint64_t window = 128 * 1024;
    const uint64_t page = 27 + 255 + 255 * 255;
    struct Case {
        const char* name;
        std::vector<uint8_t> first; // the file's first bytes
        uint64_t size;              // the file's size (zeros after the first bytes)
        bool refused;
        std::vector<uint8_t> pages; // what the decoder gets, when not refused
    };
    const Case cases[] = {
        {"a song", song, song.size(), false, song},
        {"a song with junk between its pages", with_junk, with_junk.size(), false, song},
        {"false page heads every 32 bytes to 2 MiB", false_pages_song(2 << 20), 2 << 20, true, {}},
        {"zeros to 64 MiB after the headers", ogg_header_pages(song), uint64_t(64) << 20, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_sparse_file(dir.file("song.ogg"), c.first, c.size);
        Log_Capture log;
        Ogg_Page_Reader reader;
        ASSERT_TRUE(reader.open_file(dir.file("song.ogg")));
        const std::vector<uint8_t> out = read_all(reader);
        EXPECT_EQ(reader.refused(), c.refused);
        if (!c.refused) {
            EXPECT_TRUE(out == c.pages);
            EXPECT_TRUE(log.err.empty()) << log.err;
            continue;
        }
        EXPECT_LE(reader.input_used(), Ogg_Page_Reader::silent_input_limit + window + page);
        EXPECT_LE(reader.work_done(), Ogg_Page_Reader::silent_work_limit + window + 2 * page);
        EXPECT_EQ(count_of(log.err, "\n"), 1u) << log.err;
        EXPECT_NE(log.err.find("\nsong refused: "), std::string::npos) << log.err;
        EXPECT_NE(log.err.find(dir.file("song.ogg")), std::string::npos) << log.err;
    }

    // Sound starts the budget again: a song longer than the budget is read to its end (the
    // game's songs one after another, a chained Ogg file).
    std::vector<uint8_t> long_song;
    for (const char* name : {"floating", "starfall", "cascade"}) {
        const std::vector<uint8_t> part = read_bytes(std::string(QM_SOURCE_DIR) + "/data/music/" + name + ".ogg");
        long_song.insert(long_song.end(), part.begin(), part.end());
    }
    ASSERT_GT(long_song.size(), 2 * Ogg_Page_Reader::silent_input_limit);
    Ogg_Page_Reader reader;
    reader.open_memory(long_song, "long");
    std::vector<uint8_t> out;
    uint8_t piece[4096];
    for (size_t n; (n = reader.read(piece, sizeof piece)) > 0;) {
        out.insert(out.end(), piece, piece + n);
        reader.sound_came();
    }
    EXPECT_TRUE(out == long_song);
}

TEST(Ogg_Stream, ASongPlaysToItsEndWithoutAGapAcrossRefills)
{
    Log_Capture log;
    Loopback_Engine loop;
    // 3 s of stereo: two buffers of 1.16 s, then a partial third one.
    ASSERT_TRUE(loop.engine.open_music_file(tone_ogg(3.0f)));
    EXPECT_EQ(loop.engine.music.format(), AL_FORMAT_STEREO16);
    const Heard heard = listen(loop, 170);
    const int first = first_loud_step(heard.rms);
    ASSERT_EQ(first, 0);
    int loud = 0;
    while (loud < int(heard.rms.size()) && heard.rms[loud] >= silent_rms)
        ++loud;
    // Every step of the song sounds, the last partial buffer included: 150 steps of 20 ms.
    EXPECT_GE(loud, 149);
    EXPECT_LE(loud, 151);
    for (size_t i = loud; i < heard.rms.size(); ++i)
        EXPECT_LT(heard.rms[i], silent_rms) << i;
    // A normal end is no fault.
    EXPECT_EQ(log.err, "");
    EXPECT_TRUE(loop.engine.music.finished());
}

TEST(Ogg_Stream, ShortAndMonoSongsAreHeard)
{
    struct Case {
        const char* name;
        float seconds;
        int channels;
        int rate;
        ALenum format;
    };
    const Case cases[] = {
        {"shorter than one buffer", 0.5f, 2, 44100, AL_FORMAT_STEREO16},
        {"between one and two buffers", 1.8f, 2, 44100, AL_FORMAT_STEREO16},
        {"mono at 22.05 kHz, shorter than one buffer", 2.0f, 1, 22050, AL_FORMAT_MONO16},
        {"mono longer than two buffers", 5.0f, 1, 44100, AL_FORMAT_MONO16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback_Engine loop;
        ASSERT_TRUE(loop.engine.open_music_file(tone_ogg(c.seconds, 440.0f, c.channels, c.rate)));
        EXPECT_EQ(loop.engine.music.format(), c.format);
        const int steps = int(c.seconds / 0.02f + 0.5f);
        const Heard heard = listen(loop, steps + 10);
        int loud = 0;
        for (double r : heard.rms)
            loud += r >= silent_rms;
        EXPECT_NEAR(loud, steps, 1);
        EXPECT_EQ(first_loud_step(heard.rms), 0);
        // The tone's pitch: 440 Hz crosses zero about 17.6 times in a 20 ms step.
        EXPECT_NEAR(heard.crossings[steps / 2], 17.6, 1.5);
    }
}

TEST(Ogg_Stream, OneSongFollowsAnotherWithoutAPause)
{
    Temp_Dir dir;
    write_bytes(dir.file("low.ogg"), tone_ogg(1.5f, 440.0f));
    write_bytes(dir.file("high.ogg"), tone_ogg(0.6f, 880.0f));
    Loopback_Engine loop;
    loop.engine.music_random.seed(1); // draws 41, 18467, 6334, 26500, ...
    ASSERT_TRUE(loop.engine.load_playlist(playlist_xml({dir.file("low.ogg"), dir.file("high.ogg")})));
    const Heard heard = listen(loop, 300);
    // Low (41), high (18467), low (6334), high (26500), ...: every step sounds, and the pitch
    // changes with the songs.
    for (size_t i = 0; i < heard.rms.size(); ++i)
        ASSERT_GE(heard.rms[i], silent_rms) << i;
    EXPECT_NEAR(heard.crossings[40], 17.6, 1.5);
    EXPECT_NEAR(heard.crossings[90], 35.2, 1.5);
    EXPECT_NEAR(heard.crossings[130], 17.6, 1.5);
}

TEST(Ogg_Stream, ASongDamagedInTheMiddlePlaysUpToTheDamageAndStops)
{
    // A page taken out of the middle: the decoder reports a hole there.
    std::vector<uint8_t> song = tone_ogg(10.0f);
    std::vector<size_t> pages;
    for (size_t i = 0; i + 4 <= song.size(); ++i)
        if (std::memcmp(&song[i], "OggS", 4) == 0)
            pages.push_back(i);
    ASSERT_GE(pages.size(), 5u); // two header pages, then three or more of sound
    const size_t middle = pages.size() - 2;
    song.erase(song.begin() + long(pages[middle]), song.begin() + long(pages[middle + 1]));
    Log_Capture log;
    Loopback_Engine loop;
    ASSERT_TRUE(loop.engine.open_music_file(song));
    const Heard heard = listen(loop, 700);
    int loud = 0;
    for (double r : heard.rms)
        loud += r >= silent_rms;
    // More than the two buffers of the start, less than the whole song.
    EXPECT_GE(loud, 120);
    EXPECT_LE(loud, 480);
    // Nothing played again afterwards.
    for (size_t i = 600; i < heard.rms.size(); ++i)
        ASSERT_LT(heard.rms[i], silent_rms) << i;
    EXPECT_NE(log.err.find("\noggstream::stream error:"), std::string::npos) << log.err;
}

TEST(Ogg_Stream, AStallThatRanTheQueueDryResumesTheSameSong)
{
    Temp_Dir dir;
    write_bytes(dir.file("low.ogg"), tone_ogg(6.0f, 440.0f));
    write_bytes(dir.file("high.ogg"), tone_ogg(6.0f, 880.0f));
    Log_Capture log;
    Loopback_Engine loop;
    loop.engine.music_random.seed(1); // 41: the low song
    ASSERT_TRUE(loop.engine.load_playlist(playlist_xml({dir.file("low.ogg"), dir.file("high.ogg")})));
    listen(loop, 10);
    // 2.5 s without a logic step: both queued buffers play out.
    loop.render(44100 * 5 / 2);
    const Heard heard = listen(loop, 20);
    EXPECT_GE(heard.rms[1], silent_rms);
    EXPECT_NEAR(heard.crossings[5], 17.6, 1.5);
    EXPECT_EQ(log.err, "");
}

TEST(Playlists, RandomSongIndex)
{
    // floor((n - 1) x draw / 32767 + 0.5) in float: the first and last songs half as often.
    struct Case {
        int songs;
        int draw;
        int index;
    };
    const Case cases[] = {{1, 32767, 0}, {2, 16383, 0}, {2, 16384, 1}, {3, 0, 0},     {3, 8191, 0},
                          {3, 8192, 1},  {3, 24575, 1}, {3, 24576, 2}, {3, 32767, 2}};
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    for (int i = 0; i < 3; ++i)
        write_bytes(dir.file("s" + std::to_string(i) + ".ogg"), tone_ogg(0.3f, 200.0f * (i + 1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.songs) + " songs, draw " + std::to_string(c.draw));
        // The seed whose first draw is the case's.
        uint32_t seed = 0;
        for (;; ++seed) {
            Random_Generator g(seed);
            if (g.next() == c.draw)
                break;
        }
        Loopback_Engine loop;
        std::vector<std::string> names;
        for (int i = 0; i < c.songs; ++i)
            names.push_back("s" + std::to_string(i) + ".ogg");
        loop.engine.music_random.seed(seed);
        ASSERT_TRUE(loop.engine.load_playlist(playlist_xml(names)));
        const Heard heard = listen(loop, 3);
        EXPECT_NEAR(heard.crossings[1], 200.0 * (c.index + 1) * 0.04, 1.5);
    }
}

TEST(Playlists, Parsing)
{
    struct Case {
        const char* name;
        const char* xml;
        bool ok;
        std::vector<std::string> fnames;
    };
    const Case cases[] = {
        {"document order", "<music><song fname='a.ogg'/><other/><song fname='b.ogg' title='B'/></music>", true,
         {"a.ogg", "b.ogg"}},
        {"a song without a file is skipped", "<music><song title='x'/><song fname='c.ogg'/></music>", true, {"c.ogg"}},
        {"no song", "<music><track fname='a.ogg'/></music>", false, {}},
        {"wrong root", "<songs><song fname='a.ogg'/></songs>", false, {}},
        {"not XML", "<music><song fname='a.ogg'></music", false, {}},
        {"empty", "", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        std::vector<Song> songs;
        EXPECT_EQ(parse_playlist(c.xml, songs), c.ok);
        std::vector<std::string> fnames;
        for (const Song& s : songs)
            fnames.push_back(s.fname);
        EXPECT_EQ(fnames, c.fnames);
        EXPECT_EQ(log.err.find(" - playlist file defect.") != std::string::npos, !c.ok);
    }
    std::vector<Song> songs;
    ASSERT_TRUE(parse_playlist("<music><song fname='f' title='T' description='D' cover_image='C'/></music>", songs));
    EXPECT_EQ(songs[0].title, "T");
    EXPECT_EQ(songs[0].description, "D");
    EXPECT_EQ(songs[0].cover_image, "C");
}

// A refused playlist, loose or in a music archive, is one log line that names it and says why.
TEST(Playlists, ARefusedPlaylistIsOneLineNamingItAndTheReason)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    const std::string defect = " - playlist file defect.";
    const std::string too_long = "<music><song fname='a.ogg'/>" + std::string(xml_text_limit, ' ') + "</music>";
    struct Case {
        const char* name;
        std::string text;
        bool in_archive;
        std::string line; // the whole failure stream, or its start when `reason_follows`
        bool reason_follows;
    };
    const Case cases[] = {
        {"another root", "<songs><song fname='a.ogg'/></songs>", false,
         "\nplaylist list.xml: no root element <music>" + defect, false},
        {"no song", "<music><track fname='a.ogg'/></music>", false,
         "\nplaylist list.xml: no <song> with a file name under <music>" + defect, false},
        {"songs without a file name", "<music><song title='x'/></music>", false,
         "\nplaylist list.xml: no <song> with a file name under <music>" + defect, false},
        {"not XML", "<music><song fname='a.ogg'></music", false, "\nplaylist list.xml: ", true},
        {"too large", too_long, false,
         "\nplaylist list.xml too large: " + std::to_string(too_long.size()) + " bytes" + defect, false},
        {"another root in an archive", "<songs><song fname='a.ogg'/></songs>", true,
         "\nplaylist data/music/music.xml in music.pak: no root element <music>" + defect, false},
        {"not XML in an archive", "<music><song fname='a.ogg'></music", true,
         "\nplaylist data/music/music.xml in music.pak: ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.in_archive)
            write_bytes(dir.file("music.pak"), archive_of({{"data/music/music.xml", bytes_of(c.text)}}));
        else
            write_text(dir.file("list.xml"), c.text);
        Log_Capture log;
        Loopback_Engine loop;
        EXPECT_FALSE(c.in_archive ? loop.engine.load_music_archive("music.pak") : loop.engine.load_playlist_file("list.xml"));
        EXPECT_TRUE(loop.engine.songs.empty());
        EXPECT_EQ(count_of(log.err, "\n"), 1u) << log.err;
        if (!c.reason_follows) {
            EXPECT_EQ(log.err, c.line);
            continue;
        }
        EXPECT_EQ(log.err.rfind(c.line, 0), 0u) << log.err;
        EXPECT_GT(log.err.size(), c.line.size() + defect.size()) << "a reason: " << log.err;
        EXPECT_EQ(log.err.substr(log.err.size() - defect.size()), defect) << log.err;
    }
}

TEST(Playlists, ALongListKeepsItsFirstSongsUpToTheLimit)
{
    std::vector<std::string> names;
    for (size_t i = 0; i < playlist_song_limit + 5; ++i)
        names.push_back("s" + std::to_string(i) + ".ogg");
    Log_Capture log;
    std::vector<Song> songs;
    EXPECT_TRUE(parse_playlist(playlist_xml(names), songs));
    ASSERT_EQ(songs.size(), playlist_song_limit);
    EXPECT_EQ(songs.back().fname, "s9999.ogg");
    EXPECT_NE(log.err.find("\nplaylist: more than 10000 songs, the rest is left out."), std::string::npos);

    // Its text is limited too, as a file and as a text.
    const std::string too_long = "<music><song fname='a.ogg'/>" + std::string(xml_text_limit, ' ') + "</music>";
    EXPECT_FALSE(parse_playlist(too_long, songs));
    EXPECT_TRUE(songs.empty());
    EXPECT_NE(log.err.find("\nplaylist: too large, "), std::string::npos);
    Temp_Dir dir;
    write_text(dir.file("long.xml"), too_long);
    Loopback_Engine loop;
    EXPECT_FALSE(loop.engine.load_playlist_file(dir.file("long.xml")));
    EXPECT_NE(log.err.find("\nplaylist " + dir.file("long.xml") + " too large: "), std::string::npos);
}

TEST(Playlists, TheFirstMusicSourceThatExists)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    write_bytes(dir.file("from_file.ogg"), tone_ogg(0.3f, 200.0f));
    write_bytes(dir.file("from_pak.ogg"), tone_ogg(0.3f, 400.0f));
    write_bytes(dir.file("from_alt.ogg"), tone_ogg(0.3f, 600.0f));
    write_bytes(dir.file("from_program.ogg"), tone_ogg(0.3f, 800.0f));
    write_text(dir.file("list.xml"), playlist_xml({"from_file.ogg"}));
    const auto xml = [](const char* song) { return bytes_of(playlist_xml({song})); };
    write_bytes(dir.file("music.pak"), archive_of({{"data/music/music.xml", xml("from_pak.ogg")},
                                                   {"music/music.xml", xml("from_alt.ogg")}}));
    write_bytes(dir.file("alt.pak"), archive_of({{"music/music.xml", xml("from_alt.ogg")}}));
    write_bytes(dir.file("program"), archive_of({{"data/music/music.xml", xml("from_program.ogg")}}));
    write_bytes(dir.file("empty.pak"), archive_of({}));

    struct Case {
        const char* name;
        const char* playlist;
        const char* music_archive;
        const char* program;
        int hz; // 0: no music
    };
    const Case cases[] = {
        {"the playlist file first", "list.xml", "music.pak", "program", 200},
        {"a missing playlist falls through to the music archive", "gone.xml", "music.pak", "program", 400},
        {"an archive with only music/music.xml", "", "alt.pak", "program", 600},
        {"the program's own archive", "", "gone.pak", "program", 800},
        {"nothing", "", "gone.pak", "empty.pak", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        auto profile = std::make_unique<Player_Profile>();
        profile->set_defaults();
        std::snprintf(profile->playlist, sizeof profile->playlist, "%s", c.playlist);
        std::snprintf(profile->music_archive, sizeof profile->music_archive, "%s", c.music_archive);
        Loopback_Engine loop;
        Data_Archive program(dir.file(c.program));
        loop.engine.start_first_music_source(*profile, program, dir.file(c.program));
        const Heard heard = listen(loop, 3);
        if (c.hz == 0) {
            EXPECT_LT(heard.rms[1], silent_rms);
            EXPECT_NE(log.err.find("\nno music available."), std::string::npos);
        } else {
            EXPECT_NEAR(heard.crossings[1], c.hz * 0.04, 1.5);
        }
    }
}

TEST(Playlists, APlaylistOfMissingSongsLetsThePlayingSongEnd)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    Log_Capture log;
    Loopback_Engine loop;
    ASSERT_TRUE(loop.engine.open_music_file(tone_ogg(1.0f)));
    listen(loop, 5);
    EXPECT_FALSE(loop.engine.load_playlist(playlist_xml({"missing.ogg"})));
    const Heard heard = listen(loop, 150);
    int loud = 0;
    for (double r : heard.rms)
        loud += r >= silent_rms;
    EXPECT_NEAR(loud, 45, 1);
    // Tried when the list came, not again when the song ended: the music then rests.
    EXPECT_EQ(count_of(log.err, "could not open music file: missing.ogg"), 1u);
    EXPECT_FALSE(loop.engine.music.is_open());
}

TEST(Playlists, MusicFromTheArchiveIsFollowedByThePlaylist)
{
    Temp_Dir dir;
    write_bytes(dir.file("song.ogg"), tone_ogg(3.0f, 440.0f));
    write_bytes(dir.file("jingles"), archive_of({{"data/ogg/jingle.ogg", tone_ogg(0.4f, 880.0f)}}));
    Loopback_Engine loop;
    ASSERT_TRUE(loop.engine.load_playlist(playlist_xml({dir.file("song.ogg")})));
    listen(loop, 5);
    Data_Archive jingles(dir.file("jingles"));
    ASSERT_TRUE(loop.engine.play_music_from_archive(jingles, "data/ogg/jingle.ogg"));
    const Heard heard = listen(loop, 40);
    EXPECT_NEAR(heard.crossings[5], 35.2, 1.5);
    EXPECT_NEAR(heard.crossings[30], 17.6, 1.5);
    // A name the archive does not hold changes nothing.
    EXPECT_FALSE(loop.engine.play_music_from_archive(jingles, "data/ogg/none.ogg"));
    EXPECT_TRUE(loop.engine.music.playing());
}

// Damaged songs, effects, playlists and archives: each ends in a log line and silence, opens
// no file again and again, and crashes nothing.
TEST(Damaged_Inputs, LogLineAndSilence)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    const std::vector<uint8_t> ogg = tone_ogg(2.0f);
    const std::vector<uint8_t> wav = tone_wav(0.5f);
    auto cut = [](std::vector<uint8_t> b, size_t n) {
        b.resize(n);
        return b;
    };
    auto corrupt = [](std::vector<uint8_t> b, size_t from, size_t to) {
        for (size_t i = from; i < to && i < b.size(); ++i)
            b[i] ^= 0x5A;
        return b;
    };
    write_bytes(dir.file("cut_header.ogg"), cut(ogg, 120));
    write_bytes(dir.file("corrupt_header.ogg"), corrupt(ogg, 28, 90));
    write_bytes(dir.file("text.ogg"), bytes_of("not a song at all"));
    write_bytes(dir.file("empty.ogg"), {});
    write_bytes(dir.file("not_an_archive.pak"), bytes_of("neither a song nor an archive"));
    write_bytes(dir.file("empty.pak"), archive_of({}));

    using Action = std::function<void(AudioEngine&)>;
    struct Case {
        const char* name;
        Action action;
        const char* log_line;
    };
    auto playlist_of = [](const char* song) {
        return [song](AudioEngine& e) { e.load_playlist(playlist_xml({song})); };
    };
    auto effect = [](std::vector<uint8_t> bytes) {
        return [bytes](AudioEngine& e) {
            Sound_Event event{};
            event.set_defaults("x.wav");
            event.buffer = 0;
            load_buffer(event, bytes);
            e.play_sound(event);
        };
    };
    const Case cases[] = {
        {"Ogg cut inside its headers", playlist_of("cut_header.ogg"), "could not read the Ogg file cut_header.ogg: "},
        {"Ogg with corrupt headers", playlist_of("corrupt_header.ogg"),
         "could not read the Ogg file corrupt_header.ogg: "},
        {"text as a song", playlist_of("text.ogg"), "\nnot an Ogg file: text.ogg"},
        {"empty song file", playlist_of("empty.ogg"), "no song of the playlist can be played"},
        {"playlist naming a missing file", playlist_of("missing.ogg"), "could not open music file: missing.ogg"},
        {"a device as a song", playlist_of("/dev/zero"), "could not open music file: /dev/zero"},
        {"malformed XML", [](AudioEngine& e) { e.load_playlist("<music><song fname='a.ogg'"); }, "playlist file defect"},
        {"missing playlist file", [](AudioEngine& e) { e.load_playlist_file("none.xml"); },
         "\ncould not open playlist file: none.xml"},
        {"empty archive", [](AudioEngine& e) { e.load_music_archive("empty.pak"); }, "no playlist in the music archive"},
        {"not an archive", [](AudioEngine& e) { e.load_music_archive("not_an_archive.pak"); }, "not_an_archive.pak"},
        {"missing archive", [](AudioEngine& e) { e.load_music_archive("none.pak"); }, "none.pak"},
        {"WAV cut in its header", effect(cut(wav, 20)), "damaged WAV file: a chunk reaches past the end"},
        {"WAV cut in its data", effect(cut(wav, 1000)), "damaged WAV file: a chunk reaches past the end"},
        {"WAV with a wrong tag", effect(corrupt(wav, 0, 4)), "damaged WAV file: not a RIFF WAVE file"},
        {"WAV with a corrupt format", effect(corrupt(wav, 20, 36)), "damaged WAV file: not 8 or 16 bit PCM"},
        {"WAV without data", effect(cut(wav, 44 - 8)), "damaged WAV file: no data chunk"},
        {"empty WAV", effect({}), "damaged WAV file: not a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        Loopback_Engine loop;
        c.action(loop.engine);
        const Heard heard = listen(loop, 100);
        for (size_t i = 0; i < heard.rms.size(); ++i)
            ASSERT_LT(heard.rms[i], silent_rms) << i;
        EXPECT_NE(log.err.find(c.log_line), std::string::npos) << log.err;
        EXPECT_LE(count_of(log.out, "enter critical section"), 1u);
    }
}

// The music archives that fuzzing found (kept in the fuzz corpus): a few hundred bytes each that
// hid deep nesting, stated 512 MiB for the playlist or the directory, packed 3.9 million songs,
// 30000 songs within the text's limit, or 66000 attributes in one tag.
TEST(Damaged_Inputs, FoundMusicArchivesEndInALogLineWithinTheMemoryLimit)
{
    struct Case {
        const char* file;
        const char* log_line;
    };
    const Case cases[] = {
        {"finding-processing-instruction-hides-nesting",
         "\nplaylist data/music/music.xml in music.pak: elements nested deeper than 1000"},
        {"finding-record-states-512mib", "\nrecord too large: data/music/music.xml in music.pak (536870912 bytes)"},
        {"finding-directory-states-512mib", "\ndamaged data archive music.pak: its directory states 536870912 bytes."},
        {"finding-playlist-of-3.9-million-songs", "\nrecord too large: data/music/music.xml in music.pak (67108864 bytes)"},
        {"finding-30000-songs-within-half-a-megabyte",
         "\nplaylist data/music/music.xml in music.pak: more than 10000 songs, the rest is left out."},
        {"finding-66000-attributes-in-one-tag",
         "\nplaylist data/music/music.xml in music.pak: an element with more than 100 attributes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(reset_peak_memory());
        const long peak_before = peak_memory_kib();
        Temp_Dir dir;
        Scoped_Cwd cwd(dir.path());
        write_bytes(dir.file("music.pak"), read_bytes(std::string(QM_SOURCE_DIR) + "/fuzz/corpus/music_archive/" + c.file));
        Log_Capture log;
        Loopback_Engine loop;
        loop.engine.load_music_archive("music.pak");
        EXPECT_LE(loop.engine.songs.size(), playlist_song_limit);
        const Heard heard = listen(loop, 10);
        for (double rms : heard.rms)
            EXPECT_LT(rms, silent_rms);
        EXPECT_NE(log.err.find(c.log_line), std::string::npos) << log.err.substr(0, 500);
        // What this case added to the peak (measured case by case: the address checker keeps
        // freed memory aside for a while).
        EXPECT_LT(peak_memory_kib() - peak_before, 64 * 1024);
    }
}

namespace {

// Bytes this process has read from files so far (the kernel's count, page cache included).
uint64_t bytes_read_so_far()
{
    const std::vector<uint8_t> io = read_bytes("/proc/self/io");
    const std::string text(io.begin(), io.end());
    const size_t at = text.find("rchar: ");
    return at == std::string::npos ? 0 : std::stoull(text.substr(at + 7));
}

// Seconds of processor time this thread has used.
double thread_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::vector<std::string> numbered(const std::string& stem, int count)
{
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(stem + std::to_string(i) + ".ogg");
    return names;
}

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

// A song is opened only when its first bytes are an Ogg page's ("OggS"), and is never read
// whole: a playlist of ten thousand entries naming one file that is no song, or one of Ogg page
// marks and nothing else, reads a few bytes of it, or its budget, once; then the music stops.
TEST(Damaged_Inputs, SongsThatAreNoSongsAreNotReadWholeAndTriedOnce)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    const uint64_t size = 8 << 20;
    write_sparse_file(dir.file("program"), bytes_of("\x7F" "ELF"), size);
    write_sparse_file(dir.file("pages.ogg"), bytes_of("OggS"), size);
    struct Case {
        const char* name;
        std::vector<std::string> songs;
        uint64_t most_read; // bytes read from the song files in all
        std::string log_line;
    };
    const Case cases[] = {
        {"a program named once", {"program"}, 4096, "\nnot an Ogg file: program"},
        {"a program named 10000 times", std::vector<std::string>(10000, "program"), 4096, "\nnot an Ogg file: program"},
        {"Ogg page marks and nothing else named 10000 times", std::vector<std::string>(10000, "pages.ogg"), 640 * 1024,
         "\nsong refused: no sound in 256 KiB of pages.ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback_Engine loop;
        Log_Capture log;
        const uint64_t read_before = bytes_read_so_far();
        EXPECT_FALSE(loop.engine.load_playlist(playlist_xml(c.songs)));
        listen(loop, 50);
        EXPECT_LE(bytes_read_so_far() - read_before, c.most_read);
        EXPECT_EQ(loop.engine.songs.size(), c.songs.size());
        EXPECT_EQ(log.err, c.log_line + "\nno song of the playlist can be played: the music stops.");
        EXPECT_FALSE(loop.engine.music.is_open());
    }
}

// A song file of a song's header pages and then false page heads every 32 bytes: the open does
// not search the file backwards (which costs the square of its size: seconds for 1 MiB), the
// decoding gives up within its budget, and the next song plays at once.
TEST(Damaged_Inputs, FalsePageHeadsNeitherHoldTheStepNorStopTheMusic)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    write_bytes(dir.file("false.ogg"), false_pages_song(1 << 20));
    write_bytes(dir.file("good.ogg"), tone_ogg(2.0f));
    Log_Capture log;
    Loopback_Engine loop;
    loop.engine.music_random.seed(1); // 41: the first song
    const double before = thread_seconds();
    loop.engine.load_playlist(playlist_xml({"false.ogg", "good.ogg"}));
    const Heard heard = listen(loop, 10);
    // Milliseconds are needed; the fault took seconds.
    EXPECT_LT(thread_seconds() - before, 2.0);
    EXPECT_GE(heard.rms[1], silent_rms);
    EXPECT_NE(log.err.find("\nsong refused: no Ogg page found in 4096 KiB of checking in false.ogg"), std::string::npos)
        << log.err;
}

// Songs that open but never play (header pages, then nothing): each is opened once while its
// playlist stands, however often it is listed, and the tries read no more than an allowance
// that grows with the steps (under 0.2 MiB a step): the steps keep their time for the
// game.
TEST(Damaged_Inputs, SongsThatNeverPlayAreOpenedOnceAndTheirTriesAreRationed)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    const std::vector<uint8_t> headers = ogg_header_pages(tone_ogg(1.0f));
    write_sparse_file(dir.file("silent.ogg"), headers, 8 << 20);
    for (const std::string& name : numbered("silent", 300))
        write_sparse_file(dir.file(name), headers, 1 << 20);
    struct Case {
        const char* name;
        std::vector<std::string> songs;
        size_t opens;
    };
    const Case cases[] = {
        {"one such song listed 10000 times", std::vector<std::string>(10000, "silent.ogg"), 1},
        {"300 such songs", numbered("silent", 300), 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log_Capture log;
        Loopback_Engine loop;
        const uint64_t read_before = bytes_read_so_far();
        loop.engine.load_playlist(playlist_xml(c.songs));
        for (int step = 1; step <= 2000; ++step) {
            loop.step();
            const uint64_t read = bytes_read_so_far() - read_before;
            ASSERT_LE(read, (10u << 20) + uint64_t(step) * (192u << 10)) << "step " << step;
        }
        EXPECT_EQ(count_of(log.out, "enter critical section"), c.opens);
        EXPECT_EQ(count_of(log.err, "\nno song of the playlist can be played: the music stops."), 1u);
        EXPECT_FALSE(loop.engine.music.is_open());
    }
}

// Whenever one listed song can play, the music plays: songs that fail give way to the ones not
// yet tried, however many fail first and wherever the random choice starts.
TEST(Damaged_Inputs, TheMusicPlaysWheneverAListedSongCan)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    write_bytes(dir.file("good.ogg"), tone_ogg(2.0f));
    for (const std::string& name : numbered("text", 500))
        write_text(dir.file(name), "not a song");
    const std::vector<uint8_t> headers = ogg_header_pages(tone_ogg(1.0f));
    for (const std::string& name : numbered("silent", 50))
        write_sparse_file(dir.file(name), headers, 300 << 10);
    struct Case {
        const char* name;
        std::vector<std::string> songs;
    };
    const Case cases[] = {
        {"3 good songs, then 100 missing ones", std::vector<std::string>(3, "good.ogg") + numbered("missing", 100)},
        {"500 text files, then a good song", numbered("text", 500) + std::vector<std::string>{"good.ogg"}},
        {"a good song among 50 that never play", numbered("silent", 25) + std::vector<std::string>{"good.ogg"} +
                                                      numbered("silent", 50)},
    };
    for (const Case& c : cases) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(std::string(c.name) + ", seed " + std::to_string(seed));
            Log_Capture log;
            Loopback_Engine loop;
            loop.engine.music_random.seed(seed);
            loop.engine.load_playlist(playlist_xml(c.songs));
            const std::vector<double> rms = loop.run(300);
            EXPECT_GE(first_loud_step(rms), 0) << log.err.substr(0, 300);
            EXPECT_EQ(log.err.find("the music stops"), std::string::npos);
        }
    }
}

// Songs are read from their files as they play, never whole: four 64 MiB song files hold no
// more memory than one piece of each.
TEST(Damaged_Inputs, SongsAreStreamedFromTheirFiles)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    const std::vector<uint8_t> headers = ogg_header_pages(tone_ogg(1.0f));
    for (const std::string& name : numbered("big", 4))
        write_sparse_file(dir.file(name), headers, uint64_t(64) << 20);
    ASSERT_TRUE(reset_peak_memory());
    const long peak_before = peak_memory_kib();
    Log_Capture log;
    Loopback_Engine loop;
    loop.engine.load_playlist(playlist_xml(numbered("big", 4)));
    listen(loop, 50);
    EXPECT_LT(peak_memory_kib() - peak_before, 16 * 1024);
    EXPECT_EQ(count_of(log.err, "\nsong refused: no sound in 256 KiB of big"), 4u) << log.err;
}

TEST(Damaged_Inputs, ABadSongGivesWayToAGoodOne)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    write_bytes(dir.file("good.ogg"), tone_ogg(1.0f));
    write_bytes(dir.file("bad.ogg"), bytes_of("not a song"));
    Log_Capture log;
    Loopback_Engine loop;
    loop.engine.music_random.seed(1); // 41: the first song
    loop.engine.load_playlist(playlist_xml({"bad.ogg", "missing.ogg", "good.ogg"}));
    const Heard heard = listen(loop, 10);
    EXPECT_GE(heard.rms[1], silent_rms);
    EXPECT_NE(log.err.find("\nnot an Ogg file: bad.ogg"), std::string::npos);
    EXPECT_NE(log.err.find("could not open music file: missing.ogg"), std::string::npos);
}
