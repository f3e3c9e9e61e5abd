// GLEW start-up and the extension checks of the first frame.
#include "render/Gl_Extensions.h"

#include <GL/glew.h>

#include <string>

#include "base/Log.h"
#include "settings/Player_Profile.h"

namespace {

// GLEW's strings come back as unsigned bytes and may be null. A null one becomes an empty text, so
// the log lines below always have a string to join.
std::string glew_text(const GLubyte* text)
{
    return text ? reinterpret_cast<const char*>(text) : "";
}

} // namespace

void load_gl_extensions(Player_Profile& profile)
{
    const GLenum status = glewInit();
    if (status != GLEW_OK)
        log_error("\nError loading OpenGL extensions: " + glew_text(glewGetErrorString(status)));
    log_info("\nStatus: Using GLEW " + glew_text(glewGetString(GLEW_VERSION)));
    if (!GLEW_ARB_fragment_program)
        log_info("\nARB_fragment_program extension not found. No advanced shading available.");
    if (!GLEW_ARB_multisample)
        log_info("\nARB_multisample extension not found. No fullscreen anti-aliasing available.");
    // Only mode 2 needs cube maps; any other reflection mode is left as it is. The fallback is
    // written into the caller's profile, so it lasts beyond this call.
    if (profile.reflection_mode == 2 && !GLEW_EXT_texture_cube_map) {
        profile.reflection_mode = 0;
        log_info("\nNo environment reflections!");
    }
}
