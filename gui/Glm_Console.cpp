// The console object and the loading-screen frame.
#include "gui/Glm_Console.h"

#include <GL/gl.h>
#include <SDL.h>

#include "render/glFont.h"

Glm_Console& glm_console()
{
    static Glm_Console console;
    return console;
}

void draw_loading_frame()
{
    glClear(GL_COLOR_BUFFER_BIT);
    begin_ortho_2d();
    glm_console().draw();
    end_ortho_2d();
    SDL_GL_SwapBuffers();
}
