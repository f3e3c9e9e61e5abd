// The world texture names and their loading.
#include "render/World_Textures.h"

#include <GL/gl.h>
#include <tinyxml.h>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "settings/Option_Tables.h"
#include "settings/Player_Profile.h"
#include "render/Texture.h"

std::array<uint32_t, 8>& world_texture_names()
{
    // Zero-initialised once; a single array for the whole program, so every caller sees the same
    // names.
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

bool load_world_textures(Data_Archive& archive, const Player_Profile& profile)
{
    TiXmlDocument list;
    if (!load_xml_from_archive(list, archive, "data/textures.xml"))
        return false;
    const TiXmlElement* files = list.FirstChildElement("files");
    if (files == nullptr)
        return false;
    // The old textures go only after the list has been read, and before new names are made, so a
    // reload does not leak names.
    delete_world_textures();
    GLuint names[world_texture_count] = {};
    glGenTextures(world_texture_count, names);
    for (int i = 0; i < world_texture_count; ++i) {
        world_texture_names()[size_t(i)] = names[i];
        const char* file = media_file_tables().world_textures[size_t(i)];
        log_info(std::string("\nloading texture ") + file);
        glBindTexture(GL_TEXTURE_2D, names[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        // Texture 0, the grid, never gets mipmaps, whatever the profile says.
        const bool mipmaps = profile.mipmaps != 0 && i != 0;
        // The min filter must match: a mipmap filter on a texture with only level 0 would leave it
        // incomplete for sampling.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // A picture that cannot be had is logged and skipped; its texture stays without an image
        // and loading goes on.
        load_texture_from_archive(archive, file, GL_TEXTURE_2D, mipmaps);
    }
    return true;
}
