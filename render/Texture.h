#pragma once
// Uploading decoded pictures as OpenGL textures.

#include <cstdint>
#include <string>

class Data_Archive;
struct Image;

// Uploads the picture into the texture bound to the target: 1 channel as GL_ALPHA, 3 as
// GL_RGB8, 4 as GL_RGBA8, with mipmaps or at level 0 only. Rows are read with an unpack
// alignment of 1 (rows of any width), which is restored afterwards. 2-channel pictures are not
// uploaded (false).
bool upload_image_texture(const Image& image, uint32_t target, bool mipmaps);

// Decodes the named picture and uploads it into the texture bound to the target. False with
// "\n could not find texture in archive." when the picture cannot be had; the texture keeps
// what it held.
bool load_texture_from_archive(Data_Archive& archive, const std::string& name, uint32_t target, bool mipmaps);
