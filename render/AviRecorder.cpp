// AviRecorder: the codec choice, the frames and the texts of the failures.
#include "render/AviRecorder.h"

#include <cerrno>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "platform/Files.h"
#include "base/Image.h"

namespace {

// The text of a failure to create the file, by its error number.
std::string open_error_text(int error)
{
    // Permission and read-only errors share one text; any other error number gives the disk-error
    // text.
    switch (error) {
    case EACCES:
    case EPERM:
    case EROFS: return " Read only file.";
    case ENOMEM: return "The file could not be opened because of insufficient memory.";
    default: return "A disk error occurred while opening the file.";
    }
}

} // namespace

AviRecorder::AviRecorder(int32_t width_, int32_t height_) : width(width_), height(height_) {}

bool AviRecorder::open(const std::string& file_name)
{
    // Checked before the codec question, so a size an AVI file cannot hold asks nothing and makes
    // no file; last_result stays 0, as no system call failed.
    if (!avi_frame_fits(width, height)) {
        last_result = 0;
        last_error = " The frame size " + to_string(width) + " x " + to_string(height) + " does not fit an AVI file.";
        log_error("AVI Engine failed to initialize. Check filename " + file_name + last_error);
        return false;
    }
    // Reset before asking, so a previous recording's choice or cancel does not carry over.
    codec = Avi_Codec::uncompressed;
    cancelled = false;
    if (!choose_codec) {
        log_error("\n error: could not select an codec.");
    } else if (!choose_codec(codec)) {
        // Cancel means no recording: no file, no frames.
        cancelled = true;
        codec = Avi_Codec::uncompressed;
        log_info("\nrecording cancelled.");
        return false;
    }
    // The writer's error number is the errno of the failed create or header write.
    if (!writer.open(file_name, width, height, frame_rate, codec)) {
        last_result = writer.error();
        last_error = open_error_text(last_result);
        log_error("AVI Engine failed to initialize. Check filename " + file_name + last_error);
        return false;
    }
    last_result = 0;
    frame_index = 0;
    return true;
}

bool AviRecorder::write_frame(const uint8_t* pixels, size_t size, int32_t copies)
{
    // For example 640 x 480 gives 640 * 480 * 3 = 921600 bytes; any other size is refused before
    // encoding.
    const size_t expected = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
    bool ok = writer.is_open() && pixels != nullptr && size == expected;
    const uint8_t* data = pixels;
    size_t bytes = size;
    // A failed encoding leaves ok false, so the loop below writes nothing.
    if (ok && codec == Avi_Codec::motion_jpeg) {
        // Encoded once, however often it is written.
        ok = encode_frame_jpeg(pixels, width, height, jpeg_quality, jpeg_);
        data = jpeg_.data();
        bytes = jpeg_.size();
    }
    // With copies 0 or less nothing is written and the result is true.
    for (int32_t i = 0; ok && i < copies; ++i) {
        ok = writer.write_frame(data, bytes);
        if (ok)
            ++frame_index;
    }
    if (!ok) {
        // A frame refused for the size limit leaves the writer's error at 0.
        last_result = writer.error();
        log_error("\n error writing frame to stream !");
        return false;
    }
    return true;
}

void AviRecorder::close()
{
    // finish does nothing on a closed writer, so close may run again, as the destructor does.
    writer.finish();
}

std::string next_free_avi_name()
{
    // Tries output0.avi, output1.avi, ... in the working directory.
    for (int n = 0;; ++n) {
        const std::string name = "output" + to_string(n) + ".avi";
        if (!platform::file_exists(name))
            return name;
    }
}
