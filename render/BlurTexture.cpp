// BlurTexture's release.
#include "render/BlurTexture.h"

#include "app/Log.h"

void BlurTexture::release()
{
    released_ = true;
    log_info("\nblur-texture free'd.");
}
