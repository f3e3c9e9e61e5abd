#pragma once
// Avi_Writer: an AVI 1.0 file (RIFF 'AVI ' with hdrl, movi and idx1) of one video stream. The
// headers are brought up to date after every frame, so that the file plays whenever the writing
// stops; finish adds the index. Frames are either uncompressed 24-bit bottom-up rows or JPEG
// pictures (Motion JPEG).

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Files.h"

enum class Avi_Codec { uncompressed, motion_jpeg };

class Avi_Writer {
public:
    // Files stay below this size: AVI 1.0 readers count in signed 32-bit sizes, and many stop
    // at 1 GiB.
    static constexpr uint64_t size_limit = uint64_t(1) << 30;

    ~Avi_Writer() { finish(); }

    // Creates the file (never over an existing one) and writes the headers of an empty stream
    // of frames of width x height at `rate` frames per second. False, with error() set, when the
    // file cannot be made; false without a file for a size that avi_frame_fits refuses.
    bool open(const std::string& path, int32_t width, int32_t height, int32_t rate, Avi_Codec codec);
    // Appends one frame: for uncompressed frames width x height x 3 bytes of B, G, R, bottom row
    // first, rows unpadded (the writer pads them); for Motion JPEG one JPEG picture. A frame that
    // cannot be written in full is cut off again, so the file ends at the last whole frame;
    // false then. Also false when the file would pass size_limit.
    bool write_frame(const uint8_t* data, size_t size);
    // Adds the index and closes the file. Without room for the index the file stays playable
    // without it.
    void finish();

    bool is_open() const { return file_.is_open(); }
    int32_t frames() const { return static_cast<int32_t>(index_.size()); }
    // The operating system's error number of the last failure (0 for the size limit).
    int error() const { return file_.error(); }
    Avi_Codec codec() const { return codec_; }

private:
    struct Index_Entry { uint32_t offset; uint32_t size; };
    bool write_headers(bool has_index);
    bool patch_sizes();

    platform::Output_File file_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t rate_ = 25;
    Avi_Codec codec_ = Avi_Codec::uncompressed;
    std::vector<Index_Entry> index_;
    std::vector<uint8_t> chunk_; // one frame's chunk, reused
    uint32_t largest_chunk_ = 0;
};

// Bytes of one uncompressed row in the file: 3 per pixel, padded to a multiple of 4.
uint64_t avi_row_stride(int32_t width);
// Whether one uncompressed frame of width x height (both above 0), with the headers and its
// index entry, stays below Avi_Writer::size_limit. Every size the file's 32-bit fields and the
// writer's frame buffer hold.
bool avi_frame_fits(int32_t width, int32_t height);
