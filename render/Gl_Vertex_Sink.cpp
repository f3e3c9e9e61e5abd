// The vertex sink that draws through OpenGL immediate mode.
#include "render/Gl_Vertex_Sink.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {

// A value outside the listed cases falls back to GL_POINTS.
GLenum gl_primitive(Primitive p)
{
    switch (p) {
    case Primitive::points: return GL_POINTS;
    case Primitive::lines: return GL_LINES;
    case Primitive::line_strip: return GL_LINE_STRIP;
    case Primitive::triangles: return GL_TRIANGLES;
    case Primitive::quads: return GL_QUADS;
    }
    return GL_POINTS;
}

} // namespace

void Gl_Vertex_Sink::begin(Primitive primitive)
{
    // The primitive is kept so that sphere can reopen the same kind of batch after pausing it.
    primitive_ = primitive;
    open_ = true;
    glBegin(gl_primitive(primitive));
}

void Gl_Vertex_Sink::end()
{
    open_ = false;
    glEnd();
}

void Gl_Vertex_Sink::normal(float x, float y, float z)
{
    glNormal3f(x, y, z);
}

void Gl_Vertex_Sink::tex_coord(float s, float t)
{
    glTexCoord2f(s, t);
}

void Gl_Vertex_Sink::color(const float rgba[4])
{
    glColor4fv(rgba);
}

void Gl_Vertex_Sink::vertex(float x, float y, float z)
{
    glVertex3f(x, y, z);
}

void Gl_Vertex_Sink::sphere(float x, float y, float z, float radius, int slices, int stacks)
{
    // Matrix calls are not allowed between begin and end: the batch pauses around the sphere.
    const bool was_open = open_;
    if (was_open)
        glEnd();
    // The quadric is created on the first sphere and reused for every later one.
    static GLUquadric* quadric = gluNewQuadric();
    glPushMatrix();
    glTranslatef(x, y, z);
    gluSphere(quadric, radius, slices, stacks);
    glPopMatrix();
    // The caller goes on emitting vertices as if the batch had stayed open. A line strip starts
    // anew here, though, so it is not joined across the sphere.
    if (was_open)
        glBegin(gl_primitive(primitive_));
}
