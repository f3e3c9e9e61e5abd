// BlurTexture's release.
#include "render/BlurTexture.h"

#include "app/base/Log.h"

void BlurTexture::release()
{
    released_ = true;
    log_info("\nblur-texture free'd.");
}
