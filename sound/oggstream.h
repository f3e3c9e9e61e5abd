#pragma once
// oggstream: an Ogg Vorbis song read from its file (or a music file held in memory), decoded with
// libvorbisfile and streamed into one OpenAL source through two buffers that take turns.
// Refilled from the logic step; no thread.

#include <cstdint>
#include <string>
#include <vector>

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

#include "sound/Ogg_Page_Reader.h"

// Opens the decoder on the reader through its read callback, without seeking (the decoder's
// search for a stream's last page would read the file again and again); vorbisfile's result
// (0, or below 0 when the bytes are not Ogg Vorbis).
int open_ogg_reader(Ogg_Page_Reader& reader, OggVorbis_File& file);

// The text of a vorbisfile result code.
std::string ogg_error_text(int code);

class oggstream {
public:
    static constexpr uint32_t buffer_bytes = 204800;

    oggstream() = default;
    ~oggstream() { release(); }
    oggstream(const oggstream&) = delete;
    oggstream& operator=(const oggstream&) = delete;

    // Opens the image (kept, not copied); false (stream closed, one log line) when it is not
    // Ogg Vorbis or OpenAL refuses the source. `name` is what the log lines call it.
    bool open(std::vector<uint8_t> file_image, const std::string& name = "music");
    // The same for a song read from its file as it plays.
    bool open_file(const std::string& path);
    void release();
    void print_info() const;
    // Queues what is decoded and starts the source. After a stall that ran the queue dry it
    // starts the queued buffers again.
    bool play();
    bool playing() const;
    // Refills and requeues the buffers that have been played.
    bool update();
    // Decodes the next piece into the buffer; false at the end of the data or on an error.
    bool stream(ALuint buffer);
    void empty();

    bool is_open() const { return open_ != 0; }
    bool finished() const { return finished_ != 0; }
    // The song's input was refused for its budget (its reader said so in the log).
    bool input_refused() const { return reader_.refused(); }
    // Bytes the input readers of this stream have searched and checked, over all songs.
    uint64_t input_work() const { return past_work_ + reader_.work_done(); }
    ALuint source() const { return source_; }
    ALenum format() const { return format_; }
    long rate() const { return info_ ? info_->rate : 0; }

private:
    bool start_decoder();
    void close_reader();
    void close_decoder();
    bool al_ok() const;

    ALuint buffers_[2] = {0, 0};
    std::vector<char> decode_buffer_ = std::vector<char>(buffer_bytes);
    ALuint source_ = 0;
    ALenum format_ = AL_FORMAT_STEREO16;
    uint8_t open_ = 0;
    uint8_t finished_ = 0;
    uint8_t decoder_open_ = 0;
    uint8_t decode_failed_ = 0;
    Ogg_Page_Reader reader_;
    uint64_t past_work_ = 0;
    OggVorbis_File file_{};
    vorbis_info* info_ = nullptr;
    vorbis_comment* comment_ = nullptr;
};
