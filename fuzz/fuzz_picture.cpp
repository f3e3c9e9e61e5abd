// A picture decoder (TGA, PNG, JPEG or GIF: QM_PICTURE_DECODER names it for each target). A
// decoded picture holds exactly its width x height x channels bytes.
#include <cstdint>

#include "render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Image image;
    if (QM_PICTURE_DECODER(data, size, image) &&
        image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.bytes_per_pixel))
        __builtin_trap();
    return 0;
}
