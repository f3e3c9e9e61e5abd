#pragma once
// A check of a WAV file image before freealut reads it: freealut trusts the chunk sizes and
// reads past the end of a cut or damaged image.

#include <cstdint>
#include <string>
#include <vector>

// True when the image is a RIFF WAVE whose chunks, up to and with the "data" chunk, lie inside
// it, with a "fmt " chunk of PCM at 8 or 16 bits in 1 or 2 channels before the data. Otherwise
// false with the reason.
bool wav_image_is_whole(const std::vector<uint8_t>& image, std::string& reason);
