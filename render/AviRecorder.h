#pragma once
// AviRecorder: records the window's frames into an AVI file at 25 frames per second, either
// uncompressed or as Motion JPEG, as the user chooses when the recording opens. The frames go
// in at 25 per second of wall time, whatever the drawing's rate, so the file plays at the speed
// the game was played (frames_due).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "render/Avi_Writer.h"
#include "render/Recording_Schedule.h"

// Asks the user for the codec: false when the choice was cancelled.
using Avi_Codec_Chooser = std::function<bool(Avi_Codec& codec)>;

class AviRecorder {
public:
    // Stores the frame size and the rate of 25 frames per second.
    AviRecorder(int32_t width, int32_t height);
    // An open recording is finished, so that its file plays.
    ~AviRecorder() { close(); }
    AviRecorder(const AviRecorder&) = delete;
    AviRecorder& operator=(const AviRecorder&) = delete;

    // Asks for the codec and creates the file (without a chooser it records uncompressed).
    // False, with a log line and nothing left open or made, when the choice is cancelled
    // (`cancelled` then tells so), the file cannot be made or the frame size does not fit an
    // AVI file (avi_frame_fits).
    bool open(const std::string& file_name);
    // One frame of width x height x 3 bytes (B, G, R, bottom row first, rows unpadded), written
    // `copies` times. A frame of another size is refused. After a failed write the file ends at
    // the last whole frame.
    bool write_frame(const uint8_t* pixels, size_t size, int32_t copies = 1);
    // How many times the frame drawn now goes into the file (0: skip it, no need to read it
    // back). Asked once per drawn frame, by the recorder's clock.
    int32_t frames_due() { return schedule.frames_due(clock()); }
    // Finishes the file (index and headers); nothing when not open.
    void close();

    bool is_open() const { return writer.is_open(); }

    int32_t width;
    int32_t height;
    int32_t frame_rate = 25;
    int32_t last_result = 0;   // the error number of the last failure, 0 after success
    Avi_Writer writer;
    Avi_Codec codec = Avi_Codec::uncompressed;
    int32_t frame_index = 0;   // frames written so far
    std::string last_error;
    bool cancelled = false;    // the last open was cancelled in the codec choice
    int32_t jpeg_quality = 90;
    Avi_Codec_Chooser choose_codec;
    std::function<double()> clock = platform::monotonic_seconds; // seconds of wall time
    Recording_Schedule schedule{frame_rate};

private:
    std::vector<uint8_t> jpeg_;
};

// The first "output<n>.avi" (n = 0, 1, ...) at which nothing exists.
std::string next_free_avi_name();
