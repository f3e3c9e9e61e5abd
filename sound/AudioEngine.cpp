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

// Every Ogg file begins with a page, and every page with this mark.
constexpr char ogg_page_mark[4] = {'O', 'g', 'g', 'S'};

// A song file opens when it is a regular file that begins with an Ogg page; nothing more of it
// is read here.
bool song_file_opens(const std::string& path)
{
    platform::Read_File file;
    if (!file.open(path)) {
        log_error("\ncould not open music file: " + path);
        return false;
    }
    char first[sizeof ogg_page_mark] = {};
    if (!file.read_at(0, first, sizeof first) || std::memcmp(first, ogg_page_mark, sizeof first) != 0) {
        log_error("\nnot an Ogg file: " + path);
        return false;
    }
    return true;
}

// A playlist file whole, when it is a regular file within the playlist text's limit.
bool read_playlist_file(const std::string& path, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    platform::Read_File file;
    if (!file.open(path)) {
        log_error("\ncould not open playlist file: " + path);
        return false;
    }
    const uint64_t size = file.size();
    if (size > xml_text_limit) {
        log_error("\nplaylist " + path + " too large: " + std::to_string(size) + " bytes - playlist file defect.");
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !file.read_at(0, bytes.data(), static_cast<uint32_t>(size))) {
        bytes.clear();
        log_error("\ncould not read playlist file: " + path);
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
    new_playlist();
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

template <class Open>
bool AudioEngine::replace_music(const Open& open)
{
    log_info("\nenter critical section ...");
    music.release();
    current_song_ = -1;
    const bool opened = open();
    music.print_info();
    log_info(" ..critical section left.");
    return opened;
}

bool AudioEngine::open_music_file(std::vector<uint8_t> file_image, const std::string& name)
{
    // Without a context the stream could make no source: the music waits for sound.
    if (file_image.empty() || !sound_on)
        return false;
    return replace_music([&] { return music.open(std::move(file_image), name); });
}

bool AudioEngine::play_music_from_archive(Data_Archive& archive, const std::string& name)
{
    std::vector<uint8_t> image;
    if (!archive.read_entry(name, image))
        return false;
    song_search_ = false;
    return open_music_file(std::move(image), archive.where(name));
}

void AudioEngine::new_playlist()
{
    song_failed_.assign(songs.size(), 0);
    current_song_ = -1;
    song_search_ = false;
}

void AudioEngine::mark_song_failed(int index)
{
    // A file listed many times is one song: it fails for every entry at once.
    const std::string& name = songs[static_cast<size_t>(index)].fname;
    for (size_t i = 0; i < songs.size(); ++i)
        if (songs[i].fname == name)
            song_failed_[i] = 1;
}

bool AudioEngine::load_playlist(const std::string& xml_text)
{
    const bool read = parse_playlist(xml_text, songs);
    new_playlist();
    return read && play_random_song();
}

bool AudioEngine::load_playlist_file(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!read_playlist_file(path, bytes))
        return false;
    const bool read = parse_playlist_bytes(bytes, songs, path);
    new_playlist();
    return read && play_random_song();
}

bool AudioEngine::load_music_archive(const std::string& path)
{
    Data_Archive archive;
    if (!archive.open(path))
        return false;
    for (const char* name : music_archive_playlist_names) {
        if (!archive.exists(name))
            continue;
        const bool read = read_archive_playlist(archive, name, songs);
        new_playlist();
        return read && play_random_song();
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
    song_search_ = true;
    search_from_ = index;
    return try_songs();
}

bool AudioEngine::try_songs()
{
    // A song that failed once is not tried again while this playlist stands; the others are
    // tried in list order from the drawn one on, as many as this step allows. The search goes
    // on in the next steps.
    // Without sound no song could open: none is tried, so none counts as failed.
    if (!sound_on)
        return false;
    const int count = static_cast<int>(songs.size());
    for (int k = 0; k < count; ++k) {
        const int index = (search_from_ + k) % count;
        if (song_failed_[static_cast<size_t>(index)])
            continue;
        if (tries_this_step_ >= songs_tried_per_step || try_allowance_ <= 0) {
            search_from_ = index;
            return false;
        }
        ++tries_this_step_;
        const uint64_t work_before = music.input_work();
        const bool opened = open_music_path(songs[static_cast<size_t>(index)].fname);
        try_allowance_ -= song_try_cost + static_cast<int64_t>(music.input_work() - work_before);
        if (opened) {
            current_song_ = index;
            song_search_ = false;
            log_info("\nmusic: " + songs[static_cast<size_t>(index)].fname);
            return true;
        }
        mark_song_failed(index);
    }
    song_search_ = false;
    log_error("\nno song of the playlist can be played: the music stops.");
    // A song still sounding plays to its end; a finished one is closed, so that the next
    // steps do not try the list again.
    if (!music.playing())
        music.release();
    return false;
}

bool AudioEngine::play_song(int index)
{
    if (index < 0 || index >= static_cast<int>(songs.size()) || !sound_on)
        return false;
    song_search_ = false;
    if (!open_music_path(songs[static_cast<size_t>(index)].fname)) {
        mark_song_failed(index);
        return false;
    }
    current_song_ = index;
    return true;
}

bool AudioEngine::open_music_path(const std::string& path)
{
    // Checked before the playing song gives way: a missing song or one that is no Ogg file
    // leaves it playing.
    if (!song_file_opens(path) || !sound_on)
        return false;
    return replace_music([&] { return music.open_file(path); });
}

void AudioEngine::update_music()
{
    tries_this_step_ = 0;
    try_allowance_ = std::min(try_allowance_ + song_try_allowance_per_step, song_try_allowance_burst);
    if (!sound_on)
        return;
    if (music.playing()) {
        music.update();
        return;
    }
    if (song_search_) {
        if (!try_songs())
            return;
    } else if (!music.is_open()) {
        return;
    } else if (music.finished()) {
        if (songs.empty() || !play_random_song())
            return;
        // The next song starts in the same step, so that songs follow without a pause.
    }
    start_music_stream();
}

void AudioEngine::start_music_stream()
{
    const uint64_t work_before = music.input_work();
    const bool started = music.play();
    if (current_song_ >= 0 || song_search_)
        try_allowance_ -= static_cast<int64_t>(music.input_work() - work_before);
    if (started)
        return;
    // A song that opens but never plays (no sound, a damaged start) is not opened again while
    // this playlist stands.
    if (current_song_ >= 0) {
        if (!music.input_refused())
            log_error("\nsong does not play: " + songs[static_cast<size_t>(current_song_)].fname);
        mark_song_failed(current_song_);
    }
    music.release();
    current_song_ = -1;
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
