#pragma once
// oggstream: an Ogg Vorbis file held in memory, decoded with libvorbisfile and streamed into one
// OpenAL source through two buffers that take turns. Refilled from the logic step; no thread.

#include <cstdint>
#include <string>
#include <vector>

#include <AL/al.h>
#include <vorbis/vorbisfile.h>

// The read position over the file image that the decoder's callbacks move.
struct Ogg_Memory_Source {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
};

// The decoder's input callbacks over an Ogg_Memory_Source (the datasource pointer).
size_t ogg_memory_read(void* destination, size_t size, size_t count, void* source);
int ogg_memory_seek(void* source, ogg_int64_t offset, int whence);
int ogg_memory_close(void* source);
long ogg_memory_tell(void* source);

// Opens the decoder on the memory source (position 0) through the callbacks above; vorbisfile's
// result (0, or below 0 when the bytes are not Ogg Vorbis).
int open_ogg_memory(Ogg_Memory_Source& source, OggVorbis_File& file);

// The text of a vorbisfile result code.
std::string ogg_error_text(int code);

class oggstream {
public:
    static constexpr uint32_t buffer_bytes = 204800;

    oggstream() = default;
    ~oggstream() { release(); }
    oggstream(const oggstream&) = delete;
    oggstream& operator=(const oggstream&) = delete;

    // Copies the image and opens it; false (stream closed, one log line) when it is not Ogg
    // Vorbis or OpenAL refuses the source.
    bool open(const std::vector<uint8_t>& file_image);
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
    ALuint source() const { return source_; }
    ALenum format() const { return format_; }
    long rate() const { return info_ ? info_->rate : 0; }

private:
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
    std::vector<uint8_t> image_;
    Ogg_Memory_Source memory_;
    OggVorbis_File file_{};
    vorbis_info* info_ = nullptr;
    vorbis_comment* comment_ = nullptr;
};
