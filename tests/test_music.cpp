// The music: the decoder's memory callbacks, the Ogg stream heard through the loopback device
// across buffer refills and from song to song, the random song choice, the music sources, and
// damaged inputs that end in a log line and silence.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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

TEST(Ogg_Memory, CallbacksStayInsideTheImage)
{
    const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Ogg_Memory_Source m{bytes, 10, 0};
    uint8_t out[16] = {};
    EXPECT_EQ(ogg_memory_read(out, 1, 4, &m), 4u);
    EXPECT_EQ(out[3], 3);
    EXPECT_EQ(ogg_memory_tell(&m), 4);

    struct Case {
        const char* name;
        ogg_int64_t offset;
        int whence;
        uint32_t from;
        uint32_t to;
    };
    const Case cases[] = {
        {"set", 7, SEEK_SET, 0, 7},
        {"set past the end", 99, SEEK_SET, 0, 10},
        {"set before the start", -3, SEEK_SET, 5, 0},
        {"forward", 3, SEEK_CUR, 4, 7},
        {"back", -3, SEEK_CUR, 4, 1},
        {"back past the start", -30, SEEK_CUR, 4, 0},
        {"huge forward", INT64_MAX, SEEK_CUR, 4, 10},
        {"huge back", INT64_MIN, SEEK_CUR, 4, 0},
        {"end ignores the offset", -5, SEEK_END, 2, 10},
        {"unknown whence keeps the position", 1, 77, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m.position = c.from;
        EXPECT_EQ(ogg_memory_seek(&m, c.offset, c.whence), 0);
        EXPECT_EQ(m.position, c.to);
    }
    Log_Capture log;
    ogg_memory_seek(&m, 0, 77);
    EXPECT_EQ(log.err, "*** ERROR *** Unknown seek command in VorbisSeek\n");
    m.position = 8;
    EXPECT_EQ(ogg_memory_read(out, 1, 16, &m), 2u);
    EXPECT_EQ(ogg_memory_read(out, 1, 16, &m), 0u);
    EXPECT_EQ(ogg_memory_read(out, SIZE_MAX, 2, &m), 0u);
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
        EXPECT_EQ(log.err.find("\n - playlist file defect.") != std::string::npos, !c.ok);
    }
    std::vector<Song> songs;
    ASSERT_TRUE(parse_playlist("<music><song fname='f' title='T' description='D' cover_image='C'/></music>", songs));
    EXPECT_EQ(songs[0].title, "T");
    EXPECT_EQ(songs[0].description, "D");
    EXPECT_EQ(songs[0].cover_image, "C");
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
    EXPECT_NE(log.err.find("\nplaylist too large: "), std::string::npos);
    Temp_Dir dir;
    write_text(dir.file("long.xml"), too_long);
    Loopback_Engine loop;
    EXPECT_FALSE(loop.engine.load_playlist_file(dir.file("long.xml")));
    EXPECT_NE(log.err.find("\nmusic file too large: " + dir.file("long.xml")), std::string::npos);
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
    // Tried when the list came and once more when the song ended; then the music rests.
    EXPECT_EQ(count_of(log.err, "could not open music file: missing.ogg"), 2u);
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
        {"Ogg cut inside its headers", playlist_of("cut_header.ogg"), "Could not read Ogg file from memory."},
        {"Ogg with corrupt headers", playlist_of("corrupt_header.ogg"), "Could not read Ogg file from memory."},
        {"text as a song", playlist_of("text.ogg"), "\nnot an Ogg file: text.ogg"},
        {"empty song file", playlist_of("empty.ogg"), "no song of the playlist can be played"},
        {"playlist naming a missing file", playlist_of("missing.ogg"), "could not open music file: missing.ogg"},
        {"a device as a song", playlist_of("/dev/zero"), "could not open music file: /dev/zero"},
        {"malformed XML", [](AudioEngine& e) { e.load_playlist("<music><song fname='a.ogg'"); }, "playlist file defect"},
        {"missing playlist file", [](AudioEngine& e) { e.load_playlist_file("none.xml"); }, "could not open music file"},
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

} // namespace

// A song is read whole only when its first bytes are an Ogg page's ("OggS"), and one step tries
// four songs at most: a playlist of ten thousand entries naming files that are no songs reads a
// few bytes of each of four, or four whole, and logs one line for each and one that the music
// stops.
TEST(Damaged_Inputs, SongsThatAreNoSongsAreNotReadWholeAndAFewAreTriedAtOnce)
{
    Temp_Dir dir;
    Scoped_Cwd cwd(dir.path());
    const uint64_t size = 8 << 20;
    write_sparse_file(dir.file("program"), bytes_of("\x7F" "ELF"), size);
    write_sparse_file(dir.file("pages.ogg"), bytes_of("OggS"), size);
    struct Case {
        const char* name;
        std::vector<std::string> songs;
        uint64_t most_read;   // bytes read from the song files in all
        std::string log_line; // for each song tried
        size_t lines;         // of the failure stream
        std::string last_line;
    };
    const std::string stops = "\nnone of 4 songs tried of the playlist's 10000 can be played: the music stops.";
    const Case cases[] = {
        {"a program named once", {"program"}, 4096, "\nnot an Ogg file: program", 2,
         "\nno song of the playlist can be played: the music stops."},
        {"a program named 10000 times", std::vector<std::string>(10000, "program"), 4 * 4096,
         "\nnot an Ogg file: program", 5, stops},
        {"Ogg pages of nothing named 10000 times", std::vector<std::string>(10000, "pages.ogg"), 4 * size + 4 * 4096,
         "Could not read Ogg file from memory.", 5, stops},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loopback_Engine loop;
        Log_Capture log;
        const uint64_t read_before = bytes_read_so_far();
        EXPECT_FALSE(loop.engine.load_playlist(playlist_xml(c.songs)));
        EXPECT_LE(bytes_read_so_far() - read_before, c.most_read);
        EXPECT_EQ(loop.engine.songs.size(), c.songs.size());
        EXPECT_EQ(count_of(log.err, "\n"), c.lines) << log.err.substr(0, 1000);
        EXPECT_EQ(count_of(log.err, c.log_line), c.lines - 1);
        EXPECT_EQ(log.err.substr(log.err.rfind('\n')), c.last_line);
        EXPECT_FALSE(loop.engine.music.is_open());
    }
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
