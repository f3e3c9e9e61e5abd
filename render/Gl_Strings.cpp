// Gl_Strings' release.
#include "render/Gl_Strings.h"

#include "app/Log.h"

void Gl_Strings::release()
{
    log_info("\nglstrings free'd");
}
