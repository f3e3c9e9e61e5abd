#pragma once
// Picture files as the setup windows show them: 3-channel RGB with rows top first, with no
// toolkit, so that the avatar and flag pictures can be decoded wherever the bytes come from.

#include <cstdint>
#include <string>
#include <vector>

struct Image;

// Decodes a picture file's bytes by the name's extension into 3-channel RGB with rows top first,
// whatever the file's channels and row order. False when it does not decode (the decoder logs
// why) or its RGB would pass the picture limits; rgb is then unchanged.
bool decode_picture_rgb(const std::string& name, const std::vector<uint8_t>& bytes, Image& rgb);
