// Loading and drawing the sky.
#include "render/Skybox.h"

#include <GL/glew.h>
#include <tinyxml.h>

#include "base/Data_Archive.h"
#include "base/Log.h"
#include "render/Texture.h"

namespace {

// The faces in drawing order: which picture, and its corners in a cube from 0 to 10.
struct Sky_Face {
    // Index into the six textures, which follow the list's picture order; so the +z picture (4)
    // goes on the z = 10 side and the -x picture (1) on the x = 0 side.
    int picture;
    float corners[4][3];
};
const Sky_Face sky_faces[6] = {
    {4, {{10, 0, 10}, {0, 0, 10}, {0, 10, 10}, {10, 10, 10}}},
    {5, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    {0, {{10, 0, 0}, {10, 0, 10}, {10, 10, 10}, {10, 10, 0}}},
    {1, {{0, 0, 10}, {0, 0, 0}, {0, 10, 0}, {0, 10, 10}}},
    {2, {{0, 10, 0}, {10, 10, 0}, {10, 10, 10}, {0, 10, 10}}},
    {3, {{0, 0, 10}, {10, 0, 10}, {10, 0, 0}, {0, 0, 0}}},
};
// Texture coordinates of the four corners, shared by every face: the first corner gets (0, 0) and
// the third (1, 1), so each picture spans its whole face once.
const float corner_uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Binds each face's texture before its glBegin, since a bind between glBegin and glEnd is not
// allowed. Used once to fill the display list, and on every draw when no list could be made.
void send_sky_faces(const uint32_t (&textures)[6])
{
    for (const Sky_Face& face : sky_faces) {
        glBindTexture(GL_TEXTURE_2D, textures[face.picture]);
        glBegin(GL_QUADS);
        for (int k = 0; k < 4; ++k) {
            glTexCoord2fv(corner_uv[k]);
            glVertex3fv(face.corners[k]);
        }
        glEnd();
    }
}

} // namespace

// Stops after six image elements even if the list has more; a missing root gives an empty vector,
// and an image without a file attribute still yields an entry, the bare prefix.
std::vector<std::string> sky_picture_names(const TiXmlDocument& list)
{
    std::vector<std::string> names;
    const TiXmlElement* root = list.FirstChildElement("skybox");
    if (!root)
        return names;
    for (const TiXmlElement* image = root->FirstChildElement("image"); image && names.size() < 6;
         image = image->NextSiblingElement("image")) {
        const char* file = image->Attribute("file");
        names.push_back(std::string("data/") + (file ? file : ""));
    }
    return names;
}

bool Skybox::load(Data_Archive& archive, const std::string& list_name, bool with_cube_map,
                  const std::function<void()>& loading_frame)
{
    log_info("\nloading skybox:" + list_name);
    if (loading_frame)
        loading_frame();
    // Deletes anything from an earlier load first, so a reload does not leak names and the old
    // display list is never drawn.
    release();
    GLuint names[6] = {};
    // All six names are made whatever the list holds, so a face with no picture still binds a
    // valid, empty texture.
    glGenTextures(6, names);
    for (int i = 0; i < 6; ++i)
        textures[i] = names[i];
    TiXmlDocument list(list_name);
    if (!load_xml_from_archive(list, archive, list_name))
        return false;
    if (with_cube_map) {
        GLuint map = 0;
        glGenTextures(1, &map);
        cube_map = map;
    }
    const std::vector<std::string> pictures = sky_picture_names(list);
    // At most six pictures, by sky_picture_names, so i stays within textures and
    // GL_TEXTURE_CUBE_MAP_POSITIVE_X + i within the six cube faces (i = 5 gives -Z).
    for (size_t i = 0; i < pictures.size(); ++i) {
        log_info("\nloading texture " + pictures[i]);
        if (loading_frame)
            loading_frame();
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Its result is ignored: a picture that cannot be had leaves this face's texture empty and
        // loading goes on.
        load_texture_from_archive(archive, pictures[i], GL_TEXTURE_2D, false);
        if (with_cube_map) {
            glBindTexture(GL_TEXTURE_CUBE_MAP, cube_map);
            load_texture_from_archive(archive, pictures[i], GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i),
                                      false);
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // glGenLists returns 0 when no list can be made; faces_list then stays 0 and draw() sends the
    // faces itself each time.
    faces_list = glGenLists(1);
    if (faces_list != 0) {
        glNewList(faces_list, GL_COMPILE);
        send_sky_faces(textures);
        glEndList();
    }
    loaded = 1;
    return true;
}

void Skybox::draw() const
{
    if (!loaded)
        return;
    // Everything changed below is restored by glPopAttrib, so the scene's culling, lighting, depth
    // test, fog and texture mode come back after the sky.
    glPushAttrib(GL_CURRENT_BIT | GL_LIGHTING_BIT | GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    glDisable(GL_TEXTURE_CUBE_MAP);
    glDisable(GL_TEXTURE_GEN_S);
    glDisable(GL_TEXTURE_GEN_T);
    glDisable(GL_TEXTURE_GEN_R);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    // With the depth test and depth writes off, the sky leaves the depth buffer as cleared, so
    // whatever is drawn after it covers it.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_FOG);
    glEnable(GL_TEXTURE_2D);
    // The pictures show as they are, whatever texture mode the scene uses. Replacing gives the
    // same pixels as modulating with white, and the software renderer shades it for less.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);

    glPushMatrix();
    GLfloat view[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, view);
    view[12] = view[13] = view[14] = 0.0f; // only the camera's rotation remains
    glLoadMatrixf(view);
    // The cube spans 0 to 10, so shifting by -5 puts its centre on the eye; its corners lie 5 x
    // sqrt(3), about 8.7 units, away.
    glTranslatef(-5.0f, -5.0f, -5.0f);
    glColor3f(1.0f, 1.0f, 1.0f);
    if (faces_list != 0)
        glCallList(faces_list);
    else
        send_sky_faces(textures);
    glPopMatrix();
    glDepthMask(GL_TRUE);
    glPopAttrib();
}

void Skybox::release()
{
    // Names of 0 were never made and are skipped; each slot is zeroed, so a second release deletes
    // nothing.
    for (uint32_t& name : textures) {
        if (name != 0) {
            const GLuint texture = name;
            glDeleteTextures(1, &texture);
        }
        name = 0;
    }
    if (cube_map != 0) {
        const GLuint texture = cube_map;
        glDeleteTextures(1, &texture);
        cube_map = 0;
    }
    if (faces_list != 0) {
        glDeleteLists(faces_list, 1);
        faces_list = 0;
    }
    // With loaded at 0, draw() returns at once and covers_view() reports false.
    loaded = 0;
}
