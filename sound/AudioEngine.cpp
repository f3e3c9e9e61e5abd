// The sound engine: device, voices, sound events, music sources and playlists.
//
// Sections: device and clean-up; voices and sound events; music and playlists; effect buffers.
#include "sound/AudioEngine.h"

#include <AL/alut.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "base/Program_Context.h"
#include "base/Shared_Helpers.h"
#include "settings/Option_Tables.h"
#include "settings/Player_Profile.h"
#include "settings/Sound_Event.h"
#include "game/Logic_Step.h"
#include "platform/Files.h"
#include "sound/Wav_Check.h"

namespace {

// No song or playlist of this game comes near this; a larger file (or a device such as
// /dev/zero named by a playlist) is not read into memory.
const uint64_t max_music_file_bytes = 64ull * 1024 * 1024;

// Songs tried in one step before the search gives up: each may take a read of up to
// max_music_file_bytes, and a playlist may name thousands of files that are no songs.
constexpr int songs_tried_per_step = 4;

// Every Ogg file begins with a page, and every page with this mark.
constexpr char ogg_page_mark[4] = {'O', 'g', 'g', 'S'};

// The file whole, when it is a regular file of up to `limit` bytes and, for a song, begins with
// an Ogg page: a song file that is none is not read.
bool read_music_file(const std::string& path, std::vector<uint8_t>& bytes, uint64_t limit = max_music_file_bytes,
                     bool song = false)
{
    bytes.clear();
    platform::Read_File file;
    if (!file.open(path)) {
        log_error("\ncould not open music file: " + path);
        return false;
    }
    const uint64_t size = file.size();
    if (size > limit) {
        log_error("\nmusic file too large: " + path);
        return false;
    }
    char first[sizeof ogg_page_mark] = {};
    if (song && (!file.read_at(0, first, sizeof first) || std::memcmp(first, ogg_page_mark, sizeof first) != 0)) {
        log_error("\nnot an Ogg file: " + path);
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !file.read_at(0, bytes.data(), static_cast<uint32_t>(size))) {
        bytes.clear();
        log_error("\ncould not read music file: " + path);
        return false;
    }
    return true;
}

// A music source the start-up may read: a regular file. Something else at the path (a named
// pipe, a folder) is passed over with a log line; a missing file is not worth one.
bool music_source_readable(const std::string& path)
{
    if (file_opens(path))
        return true;
    if (!path.empty() && platform::file_exists(path))
        log_error("\nmusic source passed over, not a readable file: " + path);
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Device and clean-up

AudioEngine::~AudioEngine()
{
    cleanup();
}

void AudioEngine::prepare_init()
{
    // The volume was set from the profile before the device opened; closing must not lose it.
    const float volume = master_effect_volume;
    cleanup();
    master_effect_volume = volume;
    voices.assign(voice_count, Sound_Source());
}

void AudioEngine::init_device(const std::string& device_name)
{
    prepare_init();
    const bool named = !device_name.empty() && device_name != "default";
    ALCdevice* opened = alcOpenDevice(named ? device_name.c_str() : nullptr);
    if (!opened && named) {
        log_error("\ncould not open audio device " + device_name + ", trying the default device.");
        opened = alcOpenDevice(nullptr);
    }
    if (!opened) {
        check_al_error();
        log_error("\nno audio device: the game runs without sound.");
        return;
    }
    start_output(opened, nullptr);
}

void AudioEngine::init_with_device(ALCdevice* opened_device, const ALCint* context_attributes)
{
    prepare_init();
    if (!opened_device) {
        log_error("\nno audio device: the game runs without sound.");
        return;
    }
    start_output(opened_device, context_attributes);
}

void AudioEngine::start_output(ALCdevice* opened_device, const ALCint* context_attributes)
{
    device = opened_device;
    context = alcCreateContext(device, context_attributes);
    if (!context || !alcMakeContextCurrent(context)) {
        check_al_error();
        log_error("\nno audio context: the game runs without sound.");
        if (context)
            alcDestroyContext(context);
        alcCloseDevice(device);
        context = nullptr;
        device = nullptr;
        return;
    }
    alDistanceModel(AL_NONE);
    if (alIsExtensionPresent("EAX2.0"))
        log_info("EAX 2.0 supported!");
    list_audio_devices();
    alListener3f(AL_POSITION, 0.0f, 0.0f, 10.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    const ALfloat orientation[6] = {0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    sound_on = 1;
}

void AudioEngine::cleanup()
{
    for (Sound_Source& voice : voices)
        voice.release();
    voices.clear();
    music.release();
    devices.clear();
    default_device = 0;
    songs.clear();
    failed_starts_ = 0;
    alcMakeContextCurrent(nullptr);
    if (context)
        alcDestroyContext(context);
    if (device)
        alcCloseDevice(device);
    context = nullptr;
    device = nullptr;
    sound_on = 0;
    master_effect_volume = 1.0f;
    log_info("\nAudio cleaned.");
}

void AudioEngine::list_audio_devices()
{
    devices.clear();
    default_device = 0;
    if (!alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT"))
        return;
    const ALCchar* names = alcGetString(nullptr, ALC_DEVICE_SPECIFIER);
    const ALCchar* default_name = alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER);
    const std::string default_text = default_name ? default_name : "";
    for (const ALCchar* name = names; name && *name && devices.size() < max_devices; name += std::strlen(name) + 1) {
        if (!default_text.empty() && default_text == name)
            default_device = static_cast<int32_t>(devices.size());
        devices.push_back(name);
    }
}

std::string audio_devices_html(const std::vector<std::string>& devices, int32_t default_device)
{
    std::string html = "available openAL audio devices:<br><ul>";
    // Device names are the system's: shown as text in the page, never as markup.
    for (size_t i = 0; i < devices.size(); ++i)
        html += "<li>" + html_escaped(devices[i]) + (static_cast<int32_t>(i) == default_device ? " (default)" : "") + "</li>\n";
    return html + "</ul>";
}

void reinit_audio_device(AudioEngine* engine, Player_Profile& profile, const std::string& device_name)
{
    if (engine) {
        engine->init_device(device_name);
        // The effect buffers and the music belonged to the closed device.
        for (Sound_Event& event : profile.sounds)
            event.buffer = 0;
        Data_Archive& archive = executable_archive();
        load_sound_table(archive, profile.sounds, [] {});
        engine->start_first_music_source(profile, archive, exe_path());
    }
    set_text_field(profile.sound_device, device_name.c_str());
}

void check_al_error()
{
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return;
    if (const ALchar* text = alGetString(error))
        log_error(std::string("\nopenal error:") + text);
}

void check_alut_error(const std::string& message)
{
    const ALenum error = alutGetError();
    if (error == ALUT_ERROR_NO_ERROR)
        return;
    const char* text = alutGetErrorString(error);
    log_error("\nalut error:" + message + (text ? text : ""));
}

// ---------------------------------------------------------------------------------------------
// Voices and sound events

int AudioEngine::pick_source()
{
    const int count = static_cast<int>(voices.size());
    for (int i = 0; i < count; ++i)
        if (voices[i].source == 0)
            return i;
    for (int i = 0; i < count; ++i) {
        const Sound_Source& v = voices[i];
        if (v.delay <= 0.0f && v.loops <= 0 && (v.gain <= 0.0f || v.state() == AL_STOPPED))
            return i;
    }
    const float now = static_cast<float>(clock());
    int oldest = 0;
    float oldest_age = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float age = now - voices[i].start_time;
        if (age > oldest_age) {
            oldest = i;
            oldest_age = age;
        }
    }
    return oldest;
}

void AudioEngine::play_sound(const Sound_Event& event)
{
    if (!sound_on || !(master_effect_volume > 0.0f) || voices.empty())
        return;
    auto take_voice = [this, &event]() -> Sound_Source& {
        Sound_Source& voice = voices[pick_source()];
        if (voice.source != 0)
            alSourceStop(voice.source);
        voice.copy_event(event);
        return voice;
    };
    if (event.echoes < 1) {
        Sound_Source& voice = take_voice();
        voice.gain *= master_effect_volume;
        voice.start(clock());
        return;
    }
    float delay = event.delay;
    float gain = event.gain;
    for (int32_t k = 0; k < event.echoes; ++k) {
        Sound_Source& voice = take_voice();
        voice.gain = gain * master_effect_volume;
        voice.delay = delay;
        voice.start(clock());
        delay += event.echo_delay;
        gain -= event.echo_decay;
        if (!(gain > 0.0f))
            break;
    }
}

void AudioEngine::update()
{
    update_music();
    for (Sound_Source& voice : voices) {
        if (voice.delay > 0.0f)
            voice.delay -= frame_time;
        else
            voice.gain -= voice.decay * frame_time;
    }
    if (master_effect_volume > 0.0f && sound_on)
        update_sources();
}

void AudioEngine::update_sources()
{
    for (Sound_Source& voice : voices)
        voice.update();
}

// ---------------------------------------------------------------------------------------------
// Music and playlists

bool AudioEngine::open_music_file(const std::vector<uint8_t>& file_image)
{
    // Without a context the stream could make no source: the music waits for sound.
    if (file_image.empty() || !sound_on)
        return false;
    log_info("\nenter critical section ...");
    music.release();
    const bool opened = music.open(file_image);
    music.print_info();
    log_info(" ..critical section left.");
    return opened;
}

bool AudioEngine::play_music_from_archive(Data_Archive& archive, const std::string& name)
{
    std::vector<uint8_t> image;
    if (!archive.read_entry(name, image))
        return false;
    failed_starts_ = 0;
    return open_music_file(image);
}

bool AudioEngine::load_playlist(const std::string& xml_text)
{
    failed_starts_ = 0;
    if (!parse_playlist(xml_text, songs))
        return false;
    return play_random_song();
}

bool AudioEngine::load_playlist_file(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!read_music_file(path, bytes, xml_text_limit))
        return false;
    failed_starts_ = 0;
    return parse_playlist_bytes(bytes, songs, path) && play_random_song();
}

bool AudioEngine::load_music_archive(const std::string& path)
{
    Data_Archive archive;
    if (!archive.open(path))
        return false;
    for (const char* name : music_archive_playlist_names) {
        if (!archive.exists(name))
            continue;
        failed_starts_ = 0;
        return read_archive_playlist(archive, name, songs) && play_random_song();
    }
    log_error("\nno playlist in the music archive " + path);
    return false;
}

void AudioEngine::start_first_music_source(const Player_Profile& profile, Data_Archive& program_archive,
                                           const std::string& program_path)
{
    if (music_source_readable(profile.playlist))
        load_playlist_file(profile.playlist);
    else if (music_source_readable(profile.music_archive))
        load_music_archive(profile.music_archive);
    else if (program_archive.exists("data/music/music.xml"))
        load_music_archive(program_path);
    else
        log_error("\nno music available.");
}

bool AudioEngine::play_random_song()
{
    const int count = static_cast<int>(songs.size());
    if (count == 0)
        return false;
    // In float, as the first and last songs come half as often as the others.
    const float draw = static_cast<float>(count - 1) * static_cast<float>(music_random.next()) / 32767.0f;
    int index = static_cast<int>(std::floor(draw + 0.5f));
    index = index < 0 ? 0 : (index >= count ? count - 1 : index);
    // A song that cannot be played gives way to the next one, so one bad entry does not end
    // the music; no song is tried twice in one step, and a few at most.
    const int tries = std::min(count, songs_tried_per_step);
    for (int k = 0; k < tries; ++k)
        if (open_music_path(songs[(index + k) % count].fname)) {
            log_info("\nmusic: " + songs[(index + k) % count].fname);
            return true;
        }
    if (tries == count) {
        log_error("\nno song of the playlist can be played: the music stops.");
    } else {
        log_error("\nnone of " + std::to_string(tries) + " songs tried of the playlist's " + std::to_string(count) +
                  " can be played: the music stops.");
    }
    // A song still sounding plays to its end; a finished one is closed, so that the next
    // steps do not try the list again.
    if (!music.playing())
        music.release();
    return false;
}

bool AudioEngine::play_song(int index)
{
    if (index < 0 || index >= static_cast<int>(songs.size()))
        return false;
    failed_starts_ = 0;
    return open_music_path(songs[index].fname);
}

bool AudioEngine::open_music_path(const std::string& path)
{
    std::vector<uint8_t> image;
    return read_music_file(path, image, max_music_file_bytes, true) && open_music_file(image);
}

void AudioEngine::update_music()
{
    if (!sound_on || !music.is_open())
        return;
    if (music.playing()) {
        music.update();
        return;
    }
    if (music.finished()) {
        if (songs.empty() || !play_random_song())
            return;
        // The next song starts in the same step, so that songs follow without a pause.
    }
    start_music_stream();
}

void AudioEngine::start_music_stream()
{
    if (music.play()) {
        failed_starts_ = 0;
        return;
    }
    // Songs that open but never play (no samples, a damaged start) would otherwise be opened
    // again at every step.
    if (++failed_starts_ > static_cast<int>(songs.size())) {
        log_error("\nno song plays: the music stops.");
        music.release();
        failed_starts_ = 0;
        return;
    }
    play_random_song();
}

// ---------------------------------------------------------------------------------------------
// Effect buffers

void load_buffer(Sound_Event& event, const std::vector<uint8_t>& wav_image)
{
    // Without a device there is nothing to make a buffer in; the engine said so once already.
    if (!alcGetCurrentContext()) {
        event.buffer = 0;
        return;
    }
    if (event.buffer != 0 && alIsBuffer(event.buffer)) {
        alDeleteBuffers(1, &event.buffer);
        check_al_error();
        event.buffer = 0;
        log_info("\n buffer freed.");
    }
    event.buffer = 0;
    std::string reason;
    if (!wav_image_is_whole(wav_image, reason)) {
        log_error("\ndamaged WAV file: " + reason);
        return;
    }
    alutGetError();
    event.buffer = alutCreateBufferFromFileImage(wav_image.data(), static_cast<ALsizei>(wav_image.size()));
    check_alut_error("");
    check_al_error();
}

void load_sound_table(Data_Archive& archive, Sound_Event* table, const std::function<void()>& each)
{
    const Media_File_Tables& media = media_file_tables();
    for (int i = 0; i < sound_event_count; ++i) {
        const std::string name = media.sound_effects[i];
        log_info("\nloading  " + name);
        if (each)
            each();
        std::vector<uint8_t> wav;
        if (archive.read_entry(name, wav))
            load_buffer(table[i], wav);
    }
}

void release_sound_buffers(AudioEngine& engine, Sound_Event* table)
{
    // A buffer still attached to a voice's source cannot be deleted.
    for (Sound_Source& voice : engine.voices)
        voice.release();
    for (int i = 0; i < sound_event_count; ++i) {
        Sound_Event& event = table[i];
        if (event.buffer != 0 && alIsBuffer(event.buffer)) {
            alDeleteBuffers(1, &event.buffer);
            check_al_error();
            log_info("\n buffer freed.");
        }
        event.buffer = 0;
    }
}
