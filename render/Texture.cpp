// Texture upload of decoded pictures.
#include "render/Texture.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "base/Log.h"
#include "base/Image.h"

bool upload_image_texture(const Image& image, uint32_t target, bool mipmaps)
{
    GLint internal_format = 0;
    GLenum format = 0;
    // A picture of 2 or any other number of bytes per pixel is refused before any OpenGL call.
    switch (image.bytes_per_pixel) {
    case 1: internal_format = GL_ALPHA; format = GL_ALPHA; break;
    case 3: internal_format = GL_RGB8; format = GL_RGB; break;
    case 4: internal_format = GL_RGBA8; format = GL_RGBA; break;
    default: return false;
    }
    // Keeps the upload from reading past the pixels: a 3 x 2 RGB picture needs at least 18 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < size_t(image.width) * size_t(image.height) * size_t(image.bytes_per_pixel))
        return false;
    // Rows are tightly packed, so a 3-pixel RGB row is 9 bytes, where the default alignment of 4
    // would expect 12. The caller's alignment is saved here and put back after the upload.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (mipmaps)
        gluBuild2DMipmaps(target, internal_format, image.width, image.height, format, GL_UNSIGNED_BYTE,
                          image.pixels.data());
    else
        glTexImage2D(target, 0, internal_format, image.width, image.height, 0, format, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}

bool load_texture_from_archive(Data_Archive& archive, const std::string& name, uint32_t target, bool mipmaps)
{
    Image image;
    // Nothing is uploaded on failure, so the bound texture keeps what it held.
    if (!load_image_from_archive(archive, image, name)) {
        log_error("\n could not find texture in archive.");
        return false;
    }
    return upload_image_texture(image, target, mipmaps);
}
