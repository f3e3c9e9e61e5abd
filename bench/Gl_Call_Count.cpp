// The counting wrappers of the OpenGL calls that send vertices, blocks and lists.
#include "bench/Gl_Call_Count.h"

// GL_GLEXT_PROTOTYPES makes glext.h declare prototypes such as glMultiDrawArrays, so each wrapper
// below defines a function with the very signature the headers declare.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// The counts live in a function-local static, built on the first call, so a wrapper reached before
// main still finds zeroed counters.
Gl_Call_Count& gl_call_count()
{
    static Gl_Call_Count count;
    return count;
}

namespace {

// The library's own entry point of that name, looked up once.
template <class Fn>
Fn real(Fn& cached, const char* name)
{
    if (cached == nullptr) {
        // RTLD_NEXT looks the name up in the objects loaded after this one, which finds the OpenGL
        // library's entry point; a default lookup would find this wrapper and call itself.
        cached = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
        if (cached == nullptr) {
            // A missing entry point stops the program with its name, so no wrapper ever calls
            // through a null pointer.
            std::fprintf(stderr, "gl call count: no %s in the OpenGL library\n", name);
            std::abort();
        }
    }
    return cached;
}

// Adds the per-draw vertex counts that glMultiDrawArrays takes, each widened to 64 bits; counts
// {4, 6} give 10, and n of zero gives 0.
uint64_t sum_of(const GLsizei* counts, GLsizei n)
{
    uint64_t sum = 0;
    for (GLsizei i = 0; i < n; ++i)
        sum += uint64_t(counts[i]);
    return sum;
}

} // namespace

// Each wrapper keeps its real function in a static of its own.
#define QM_FORWARD(name, params, args, counting)                                                                     \
    extern "C" void GLAPIENTRY name params                                                                            \
    {                                                                                                                 \
        using Fn = void(GLAPIENTRY*) params;                                                                          \
        static Fn next = nullptr;                                                                                     \
        Gl_Call_Count& c = gl_call_count();                                                                           \
        counting;                                                                                                     \
        real(next, #name) args;                                                                                       \
    }

// Each line gives the name, its parameters, the arguments passed on and the counting expression,
// which runs before the real call; glCallLists adds all n lists, glMultiDrawArrays counts as one
// array draw.
QM_FORWARD(glBegin, (GLenum mode), (mode), ++c.begin_blocks)
QM_FORWARD(glVertex2d, (GLdouble x, GLdouble y), (x, y), ++c.vertices)
QM_FORWARD(glVertex2f, (GLfloat x, GLfloat y), (x, y), ++c.vertices)
QM_FORWARD(glVertex2i, (GLint x, GLint y), (x, y), ++c.vertices)
QM_FORWARD(glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), ++c.vertices)
QM_FORWARD(glVertex3f, (GLfloat x, GLfloat y, GLfloat z), (x, y, z), ++c.vertices)
QM_FORWARD(glVertex2fv, (const GLfloat* v), (v), ++c.vertices)
QM_FORWARD(glVertex3fv, (const GLfloat* v), (v), ++c.vertices)
QM_FORWARD(glCallList, (GLuint list), (list), ++c.lists)
QM_FORWARD(glCallLists, (GLsizei n, GLenum type, const GLvoid* lists), (n, type, lists), c.lists += uint64_t(n))
QM_FORWARD(glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count),
           (++c.array_draws, c.array_vertices += uint64_t(count)))
QM_FORWARD(glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),
           (mode, count, type, indices), (++c.array_draws, c.array_vertices += uint64_t(count)))
QM_FORWARD(glMultiDrawArrays, (GLenum mode, const GLint* first, const GLsizei* count, GLsizei drawcount),
           (mode, first, count, drawcount), (++c.array_draws, c.array_vertices += sum_of(count, drawcount)))
