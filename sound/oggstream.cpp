// The Ogg music stream: the decoder over the page reader, decoding into two OpenAL buffers and
// keeping them queued on one source.
#include "sound/oggstream.h"

#include <cstring>

#include "base/Log.h"
#include "base/Shared_Helpers.h"

int open_ogg_reader(Ogg_Page_Reader& reader, OggVorbis_File& file)
{
    // Only a read function is given, so vorbisfile treats the input as unseekable and reads it
    // front to back.
    const ov_callbacks callbacks = {Ogg_Page_Reader::read_callback, nullptr, nullptr, nullptr};
    return ov_open_callbacks(&reader, &file, nullptr, 0, callbacks);
}

std::string ogg_error_text(int code)
{
    // Codes not listed here fall through to "Unknown Ogg error.".
    switch (code) {
    case OV_EREAD:
        return "can not read from media.";
    case OV_ENOTVORBIS:
        return "Not Vorbis data.";
    case OV_EVERSION:
        return "Vorbis version mismatch.";
    case OV_EBADHEADER:
        return "Invalid Vorbis header.";
    case OV_EFAULT:
        return "Internal logic fault (bug or heap/stack corruption.";
    default:
        return "Unknown Ogg error.";
    }
}

bool oggstream::al_ok() const
{
    // alGetError also clears the error, so each call reports only errors raised since the last
    // check.
    const ALenum error = alGetError();
    if (error == AL_NO_ERROR)
        return true;
    const ALchar* text = alGetString(error);
    log_error(std::string("\noggstream OpenAL error: ") + (text ? text : ""));
    return false;
}

bool oggstream::open(std::vector<uint8_t> file_image, const std::string& name)
{
    // Any earlier stream is freed first, so open may be called on a stream that is already open.
    release();
    reader_.open_memory(std::move(file_image), name);
    return start_decoder();
}

bool oggstream::open_file(const std::string& path)
{
    release();
    if (!reader_.open_file(path)) {
        log_error("\ncould not open music file: " + path);
        return false;
    }
    return start_decoder();
}

bool oggstream::start_decoder()
{
    const int opened = open_ogg_reader(reader_, file_);
    if (opened < 0) {
        // A song refused for its budget has said so already.
        if (!reader_.refused())
            log_error("\noggstream::open: could not read the Ogg file " + reader_.name() + ": " + ogg_error_text(opened));
        // The reader is closed, and its work so far is added to past_work_.
        close_reader();
        return false;
    }
    // The decoder is marked open before the checks below, so release() clears it when they fail.
    decoder_open_ = 1;
    info_ = ov_info(&file_, -1);
    comment_ = ov_comment(&file_, -1);
    if (!info_ || info_->channels < 1 || info_->rate < 1) {
        log_error("\noggstream::open: could not read the Ogg file " + reader_.name() + ": no channels or no rate.");
        release();
        return false;
    }
    // Every channel count above one is played as stereo. Sixteen bits matches the word size that
    // stream() asks of ov_read.
    format_ = info_->channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;

    // This clears any error left by earlier calls, so al_ok below reports only these calls.
    alGetError();
    alGenBuffers(2, buffers_);
    bool ok = al_ok();
    alGenSources(1, &source_);
    // al_ok runs first, so the error is read and cleared even when making the buffers already
    // failed.
    ok = al_ok() && ok;
    if (ok) {
        alSource3f(source_, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSource3f(source_, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
        alSource3f(source_, AL_DIRECTION, 0.0f, 0.0f, 0.0f);
        alSourcef(source_, AL_ROLLOFF_FACTOR, 0.0f);
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        ok = al_ok();
    }
    if (!ok) {
        // Whatever was made is freed here: a half-open stream would never be released.
        open_ = 1;
        release();
        return false;
    }
    open_ = 1;
    return true;
}

void oggstream::close_decoder()
{
    if (decoder_open_)
        ov_clear(&file_);
    decoder_open_ = 0;
    info_ = nullptr;
    comment_ = nullptr;
}

void oggstream::close_reader()
{
    past_work_ += reader_.work_done();
    reader_.close();
}

void oggstream::release()
{
    // open_ guards the OpenAL part, because the source and buffers exist only once start_decoder
    // has set it.
    if (open_) {
        if (alIsSource(source_)) {
            alSourceStop(source_);
            // Queued buffers are taken off the source before the source and the buffers are
            // deleted.
            empty();
            alDeleteSources(1, &source_);
            al_ok();
        }
        for (ALuint& buffer : buffers_) {
            if (buffer != 0 && alIsBuffer(buffer))
                alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        al_ok();
    }
    // The decoder and the reader are closed whether or not any OpenAL objects were made.
    close_decoder();
    source_ = 0;
    close_reader();
    open_ = 0;
    finished_ = 0;
    decode_failed_ = 0;
}

void oggstream::print_info() const
{
    if (!open_ || !info_)
        return;
    log_info("\nversion         " + to_string(info_->version));
    log_info("\nchannels        " + to_string(info_->channels));
    log_info("\nrate (hz)       " + to_string(info_->rate));
    log_info("\nbitrate upper   " + to_string(info_->bitrate_upper));
    log_info("\nbitrate nominal " + to_string(info_->bitrate_nominal));
    log_info("\nbitrate lower   " + to_string(info_->bitrate_lower));
    log_info("\nbitrate window  " + to_string(info_->bitrate_window));
    if (!comment_)
        return;
    log_info(std::string("\nvendor ") + (comment_->vendor ? comment_->vendor : ""));
    for (int i = 0; i < comment_->comments; ++i)
        if (comment_->user_comments[i])
            log_info(std::string("\n   ") + comment_->user_comments[i]);
}

bool oggstream::stream(ALuint buffer)
{
    // After a decode error nothing more is read.
    if (decode_failed_ || !decoder_open_)
        return false;
    uint32_t size = 0;
    while (size < buffer_bytes) {
        int section = 0;
        // The arguments ask for little-endian (0), 2-byte (2), signed (1) samples, the 16-bit PCM
        // that format_ expects. ov_read may return less than asked, so the loop goes on until
        // buffer_bytes are filled or the song ends.
        const long result = ov_read(&file_, decode_buffer_.data() + size, static_cast<int>(buffer_bytes - size), 0, 2, 1,
                                    &section);
        if (result > 0) {
            size += static_cast<uint32_t>(result);
            // Each decoded piece restarts the reader's budget.
            reader_.sound_came();
        } else if (result < 0) {
            log_error("\noggstream::stream error:" + ogg_error_text(static_cast<int>(result)));
            decode_failed_ = 1;
            return false;
        } else {
            // A result of 0 is the end of the stream; whatever was decoded before it still goes
            // into the buffer.
            finished_ = 1;
            break;
        }
    }
    // When nothing was decoded the buffer is left as it was. Callers tell the end of the song from
    // a failure by finished_ and decode_failed_.
    if (size == 0)
        return false;
    alBufferData(buffer, format_, decode_buffer_.data(), static_cast<ALsizei>(size), static_cast<ALsizei>(info_->rate));
    return al_ok();
}

bool oggstream::play()
{
    if (!open_)
        return false;
    if (playing())
        return true;
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    if (queued > 0) {
        if (decode_failed_)
            return false;
        // The queue ran dry (the logic steps stalled) or ended: what was played is refilled,
        // and what is still queued plays on. Starting the source as it stands would play its
        // queue again from the start.
        update();
        alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
        if (queued == 0 || decode_failed_)
            return false;
        alSourcePlay(source_);
        return al_ok();
    }
    // A source with nothing queued gets both buffers filled and queued together.
    if (!stream(buffers_[0])) {
        if (!finished_ || decode_failed_)
            log_error("\noggstream::play: unknown streaming problem...");
        return false;
    }
    // A song shorter than one buffer ends in the first: it plays from that one alone.
    int filled = 1;
    if (!finished_) {
        if (stream(buffers_[1]))
            filled = 2;
        else if (!finished_ || decode_failed_) {
            log_error("\noggstream::play: unknown streaming problem...");
            return false;
        }
    }
    // filled is 1 or 2, taking buffers from the front of buffers_.
    alSourceQueueBuffers(source_, filled, buffers_);
    alSourcePlay(source_);
    return al_ok();
}

bool oggstream::playing() const
{
    if (!open_)
        return false;
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Returns false after an unqueue error or a failed refill; reaching the end of the song still
// returns true.
bool oggstream::update()
{
    if (!open_)
        return false;
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    bool ok = true;
    // Each played buffer is unqueued, refilled and put back at the end of the queue, so the order
    // of play is kept.
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        if (!al_ok())
            return false;
        // After a failed refill the other played buffers only leave the queue: left on it, they
        // would be played again when the source restarts.
        if (!ok)
            continue;
        if (!stream(buffer)) {
            // The end of the song is no fault: the buffers still queued play it out.
            if (finished_ && !decode_failed_)
                continue;
            log_error("\noggstream::update: buffer refill problem..");
            ok = false;
            continue;
        }
        alSourceQueueBuffers(source_, 1, &buffer);
        ok = al_ok();
    }
    return ok;
}

void oggstream::empty()
{
    ALint queued = 0;
    alGetSourcei(source_, AL_BUFFERS_QUEUED, &queued);
    // Every queued buffer is unqueued one at a time, with each error read and cleared by al_ok.
    while (queued-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        al_ok();
    }
}
