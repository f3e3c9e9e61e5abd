#pragma once
// Test helper: what a real player's tools (ffprobe and ffmpeg from Debian) make of a video file.

#include <cstdint>
#include <string>
#include <vector>

struct Probed_Video {
    bool ok = false;       // ffprobe read the file without complaint
    std::string codec;     // ffprobe's codec name: "rawvideo", "mjpeg"
    int width = 0, height = 0;
    std::string rate;      // "25/1"
    int frames = -1;       // frames counted by decoding
    double duration = -1;  // seconds the stream plays, as the player reckons it
    std::string errors;    // what the tools wrote on their error stream
};

Probed_Video probe_video(const std::string& path);

// Every frame decoded by ffmpeg as B, G, R bytes, rows bottom-up (as OpenGL reads them).
// Empty when a frame fails to decode; the tools' complaints go to errors.
std::vector<std::vector<uint8_t>> decode_video(const std::string& path, int width, int height, std::string& errors);
