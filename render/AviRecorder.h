#pragma once
// AviRecorder: writes the frames of the window into an AVI file.
// Incomplete by design: no file is written yet, so open answers false and recording never starts.

#include <cstdint>
#include <string>

class AviRecorder {
public:
    AviRecorder(int32_t width, int32_t height) : width(width), height(height) {}

    bool open(const std::string& file_name) { (void)file_name; return false; }
    // One frame of width x height x 3 bytes (B, G, R, bottom row first).
    bool write_frame(const uint8_t* pixels) { (void)pixels; return false; }
    void close() {}

    int32_t width;
    int32_t height;
};
