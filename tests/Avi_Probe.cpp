// Runs ffprobe and ffmpeg on a video file and reads their answers.
#include "tests/Avi_Probe.h"

#include <sstream>

#include "tests/Test_Files.h"

namespace {

// The tools are run from these fixed paths rather than looked up by name.
const char* const ffprobe = "/usr/bin/ffprobe";
const char* const ffmpeg = "/usr/bin/ffmpeg";

} // namespace

Probed_Video probe_video(const std::string& path)
{
    Probed_Video v;
    // With -count_frames, ffprobe decodes the stream to fill nb_read_frames. noprint_wrappers
    // drops the section headers, so each line of output is one key=value pair.
    const Run_Result r =
        run_program({ffprobe, "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                     "stream=codec_name,width,height,r_frame_rate,nb_read_frames,duration", "-of", "default=noprint_wrappers=1",
                     path},
                    ".");
    v.errors = r.err;
    // Because of -v error, anything on the error stream is a complaint, so a clean exit with text
    // there still counts as a failure.
    v.ok = r.exit_status == 0 && r.err.empty();
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        // Lines without '=' and unknown keys are ignored. A value such as "N/A" reads as 0 through
        // atoi or atof.
        if (eq == std::string::npos)
            continue;
        const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "codec_name") v.codec = value;
        else if (key == "width") v.width = std::atoi(value.c_str());
        else if (key == "height") v.height = std::atoi(value.c_str());
        else if (key == "r_frame_rate") v.rate = value;
        else if (key == "nb_read_frames") v.frames = std::atoi(value.c_str());
        else if (key == "duration") v.duration = std::atof(value.c_str());
    }
    return v;
}

std::vector<std::vector<uint8_t>> decode_video(const std::string& path, int width, int height, std::string& errors)
{
    // The raw frames go to a file beside the video; -y lets a run overwrite the one a previous run
    // left.
    const std::string raw = path + ".bgr";
    const Run_Result r = run_program(
        {ffmpeg, "-v", "error", "-xerror", "-y", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgr24", raw}, ".");
    errors = r.err;
    std::vector<std::vector<uint8_t>> frames;
    // On failure the result is empty, and errors holds what ffmpeg wrote.
    if (r.exit_status != 0 || !r.err.empty())
        return frames;
    const std::vector<uint8_t> bytes = read_bytes(raw);
    // For example, width 4 and height 2 give a 12-byte row and a 24-byte frame, so 72 decoded
    // bytes make 3 frames.
    const size_t row = size_t(width) * 3;
    const size_t frame_size = row * size_t(height);
    // A zero width or height would make the modulo divide by zero, so that case is rejected first.
    if (frame_size == 0 || bytes.size() % frame_size != 0) {
        errors += "decoded size " + std::to_string(bytes.size()) + " is not a whole number of frames";
        return frames;
    }
    for (size_t at = 0; at < bytes.size(); at += frame_size) {
        std::vector<uint8_t> frame(frame_size);
        // ffmpeg gives the top row first.
        for (int y = 0; y < height; ++y)
            std::copy(bytes.begin() + at + (size_t(height) - 1 - y) * row,
                      bytes.begin() + at + (size_t(height) - y) * row, frame.begin() + size_t(y) * row);
        frames.push_back(std::move(frame));
    }
    return frames;
}
