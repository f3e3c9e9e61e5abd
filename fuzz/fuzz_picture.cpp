// A picture decoder (TGA, PNG, JPEG or GIF: QM_PICTURE_DECODER names it for each target). A
// decoded picture holds exactly its width x height x channels bytes, and no decoder holds more
// than three times the largest picture at once (the picture and, for a progressive JPEG, its
// coefficients): a size beyond the limits is refused before memory is taken.
#include <sanitizer/allocator_interface.h>

#include <cstdint>

#include "base/Image.h"

namespace {

int64_t live_bytes = 0;
int64_t peak_bytes = 0;
bool counting = false;

void on_malloc(const volatile void*, size_t size)
{
    if (!counting)
        return;
    live_bytes += int64_t(size);
    if (live_bytes > peak_bytes)
        peak_bytes = live_bytes;
}

void on_free(const volatile void* pointer)
{
    if (counting && pointer != nullptr)
        live_bytes -= int64_t(__sanitizer_get_allocated_size(const_cast<const void*>(pointer)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int hooks = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
    (void)hooks;
    live_bytes = peak_bytes = 0;
    counting = true;
    Image image;
    const bool decoded = QM_PICTURE_DECODER(data, size, image);
    counting = false;
    if (peak_bytes > 3 * int64_t(Image::max_bytes))
        __builtin_trap();
    if (decoded && image.pixels.size() != size_t(image.width) * size_t(image.height) * size_t(image.bytes_per_pixel))
        __builtin_trap();
    return 0;
}
