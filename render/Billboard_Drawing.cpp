// Billboard particles drawn as stars.
#include "render/Billboard_Drawing.h"

#include <GL/gl.h>

void draw_billboards(const std::vector<Billboard_Particle>& billboards, uint32_t star_texture)
{
    // The texture mode goes back too: the scene's textures blend, and would otherwise be drawn
    // modulated from the first frame with particles on.
    glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT);
    glPushMatrix();
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    // The screen's right and up directions in the current model space: the matrix's first two rows.
    const Vec3 right(m[0], m[4], m[8]), up(m[1], m[5], m[9]);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, star_texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glNormal3f(0, 0, 1);
    glBegin(GL_QUADS);
    for (const Billboard_Particle& b : billboards) {
        if (!b.alive || b.start_delay > 0.0f)
            continue;
        glColor4f(b.color[0], b.color[1], b.color[2], b.color[3]);
        const float h = b.size * 0.5f;
        const Vec3 a = b.position - right * h - up * h, c = b.position + right * h + up * h;
        const Vec3 rb = b.position + right * h - up * h, lt = b.position - right * h + up * h;
        glTexCoord2f(0, 0);
        glVertex3f(a.x, a.y, a.z);
        glTexCoord2f(1, 0);
        glVertex3f(rb.x, rb.y, rb.z);
        glTexCoord2f(1, 1);
        glVertex3f(c.x, c.y, c.z);
        glTexCoord2f(0, 1);
        glVertex3f(lt.x, lt.y, lt.z);
    }
    glEnd();
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glPopMatrix();
    glPopAttrib();
}
