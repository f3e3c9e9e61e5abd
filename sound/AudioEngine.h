#pragma once
// AudioEngine: the game's sound system: the OpenAL device and context, the 32 voices of the
// sound effects, the music stream and the playlist, advanced once per logic step. OpenAL is
// used through its C interface; WAV files become buffers through freealut.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/Clock.h"
#include "base/Random.h"
#include "sound/Song.h"
#include "sound/Sound_Source.h"
#include "sound/oggstream.h"

class Data_Archive;
struct Player_Profile;
struct Sound_Event;

class AudioEngine {
public:
    static constexpr int voice_count = 32;
    static constexpr size_t max_devices = 16;
    // Song tries are paid from an allowance counted in bytes read and checked (each try also
    // costs song_try_cost for opening its file): it grows by this much a step, up to the burst,
    // so that looking through a list of files that are no songs takes a small share of each
    // second. And at most songs_tried_per_step songs are tried in one step.
    static constexpr int64_t song_try_allowance_per_step = 128 * 1024;
    static constexpr int64_t song_try_allowance_burst = 8 * 1024 * 1024;
    static constexpr int64_t song_try_cost = 1024;
    static constexpr int songs_tried_per_step = 1024;

    AudioEngine() = default;
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // (Re)opens the output device of that name ("" or "default": the system's default; a name
    // that does not open falls back to the default). The master effect volume stays as it was.
    // Sound stays off, with a log line, when no device opens.
    void init_device(const std::string& device_name);
    // The same with a device that the caller opened (a loopback device) and the attributes of
    // its context; the engine owns and closes it.
    void init_with_device(ALCdevice* opened_device, const ALCint* context_attributes);
    // Closes everything: voices, music, songs, context and device; the volume goes back to 1.
    void cleanup();
    // Once per logic step: the music, then the voices' delays, decays and loops.
    void update();
    // The voice for a new sound: one without a source, else the first idle one, else the oldest.
    int pick_source();
    void update_sources();
    // Plays a sound table entry with its gain, pitch, delay, decay, loops and echo pattern,
    // scaled by the master effect volume. Nothing while sound is off.
    void play_sound(const Sound_Event& event);
    // Fills the device list (at most 16 names) and the default device's index.
    void list_audio_devices();

    // Music. A new image replaces what plays; the next update starts it. False when nothing
    // was opened (empty image, not Ogg Vorbis, sound off).
    bool open_music_file(std::vector<uint8_t> file_image, const std::string& name = "music");
    // A jingle or event music from an archive; the playlist follows when it ends.
    bool play_music_from_archive(Data_Archive& archive, const std::string& name);
    // Replaces the songs by those of the playlist document and starts a random one.
    bool load_playlist(const std::string& xml_text);
    bool load_playlist_file(const std::string& path);
    // The playlist "data/music/music.xml", else "music/music.xml", of a music archive.
    bool load_music_archive(const std::string& path);
    // The first music source that exists: the profile's playlist file, its music archive, the
    // playlist inside the program's own archive.
    void start_first_music_source(const Player_Profile& profile, Data_Archive& program_archive,
                                  const std::string& program_path);
    // Opens a random song (music_random); a song that does not open gives way to the next in
    // the list that has not failed yet. A song that fails (does not open or never plays) is
    // not tried again until the playlist changes. Song tries are paid from an allowance that
    // grows with the steps; when it is spent the search goes on in the next steps. False when
    // no song opened in this call; when every song has failed the music stops (one log line).
    bool play_random_song();
    bool play_song(int index);
    // A song file from disk, streamed as it plays: a regular file that begins as an Ogg file
    // ("OggS"); nothing else is read.
    bool open_music_path(const std::string& path);
    void update_music();

    int32_t default_device = 0;
    std::vector<std::string> devices;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    oggstream music;
    float master_effect_volume = 1.0f;
    uint8_t sound_on = 0; // 1 only while a device and a context are open
    std::vector<Sound_Source> voices;
    std::vector<Song> songs;
    // The generator of the music and jingle choices (the highscore list draws its jingles from
    // it too): apart from the game's, so that music never shifts a game's draws. It starts
    // from seed 1.
    Random_Generator music_random;
    // The clock that times the voices (the oldest voice gives way first); tests hand in their own.
    platform::Ms_Clock clock = platform::clock_ms;

private:
    void prepare_init();
    void start_output(ALCdevice* opened_device, const ALCint* context_attributes);
    void start_music_stream();
    void new_playlist();
    void mark_song_failed(int index);
    bool try_songs();
    template <class Open>
    bool replace_music(const Open& open);

    std::vector<uint8_t> song_failed_; // per song: it failed while this playlist stands
    int current_song_ = -1;            // the song the stream holds; -1 for none or other music
    bool song_search_ = false;         // a song is looked for, from search_from_ on
    int search_from_ = 0;
    int tries_this_step_ = 0;
    int64_t try_allowance_ = song_try_allowance_burst; // bytes song tries may still read and check
};

// The device list as the setup window's help shows it.
std::string audio_devices_html(const std::vector<std::string>& devices, int32_t default_device);

// The setup window's device choice: reopens the engine's output when there is an engine (the
// world runs), then loads the effects and the music again, since their buffers belonged to the
// old device; the name goes into the profile.
void reinit_audio_device(AudioEngine* engine, Player_Profile& profile, const std::string& device_name);

// Report a pending OpenAL or freealut error on the failure stream.
void check_al_error();
void check_alut_error(const std::string& message);

// (Re)makes the event's OpenAL buffer from a WAV file image; a damaged image leaves buffer 0.
void load_buffer(Sound_Event& event, const std::vector<uint8_t>& wav_image);
// Loads the 42 effects of the media table from the archive into the sound table, calling
// `each` before every file. A missing file leaves its entry without a buffer.
void load_sound_table(Data_Archive& archive, Sound_Event* table, const std::function<void()>& each);
// Frees the table's buffers (and the voices' sources that hold them) while their context is
// current.
void release_sound_buffers(AudioEngine& engine, Sound_Event* table);
