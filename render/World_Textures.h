#pragma once
// The eight world textures (OpenGL texture names) of the running world, in the order of the
// media file tables: 0 the well floor's grid, 1 the tile, 2 the sphere map, 3 the star of the
// billboards, 4 the small logo, 5 the well walls, 6 the backdrop, 7 how to play. They live as
// long as the world's OpenGL context.

#include <array>
#include <cstdint>

class Data_Archive;
struct Player_Profile;

constexpr int world_texture_count = 8;
enum World_Texture : int {
    texture_grid = 0,
    texture_tile = 1,
    texture_sphere_map = 2,
    texture_star = 3,
    texture_logo = 4,
    texture_wall = 5,
    texture_backdrop = 6,
    texture_how_to_play = 7,
};

std::array<uint32_t, 8>& world_texture_names();

// Deletes every texture that is made and sets its name to 0 (needs the context they were made in).
void delete_world_textures();

// Reads the texture list "data/textures.xml" (only a successful read lets the textures load),
// then makes the eight textures: repeated, linear, mipmapped when the profile asks for it
// (never the first, the grid). A texture whose picture cannot be had stays empty.
bool load_world_textures(Data_Archive& archive, const Player_Profile& profile);
