// The world texture names.
#include "render/World_Textures.h"

#include <GL/gl.h>

std::array<uint32_t, 8>& world_texture_names()
{
    static std::array<uint32_t, 8> names{};
    return names;
}

void delete_world_textures()
{
    for (uint32_t& name : world_texture_names()) {
        if (name != 0) {
            const GLuint texture = name;
            glDeleteTextures(1, &texture);
        }
        name = 0;
    }
}
