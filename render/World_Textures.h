#pragma once
// The eight world textures (OpenGL texture names) of the running world, in the order of the
// media file tables. They live as long as the world's OpenGL context.

#include <array>
#include <cstdint>

std::array<uint32_t, 8>& world_texture_names();

// Deletes every texture that is made and sets its name to 0 (needs the context they were made in).
void delete_world_textures();
