// The setup windows' picture reader: the first byte picks the kind of file by its name (each
// extension it accepts, in either case, and one it does not), the rest are the file's bytes. A
// decoded picture is RGB with exactly width x height x 3 bytes; a refused one leaves the image as
// it was.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/Fuzz_Input.h"
#include "base/Image.h"
#include "setup/Picture_Rgb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const char* const names[] = {"avatar.tga", "avatar.png", "avatar.jpg", "avatar.gif",
                                        "AVATAR.TGA", "Avatar.Png", "data/flags/EA.gif", "avatar.bmp"};
    constexpr size_t kinds = sizeof names / sizeof names[0];
    Fuzz_Input input(data, size);
    const std::string name = names[input.u8() % kinds];
    const std::vector<uint8_t> bytes = input.rest();
    Image rgb;
    rgb.pixels = {1, 2, 3};
    rgb.width = rgb.height = 1;
    rgb.bytes_per_pixel = 3;
    if (!decode_picture_rgb(name, bytes, rgb)) {
        if (rgb.pixels != std::vector<uint8_t>{1, 2, 3} || rgb.width != 1 || rgb.height != 1)
            __builtin_trap();
        return 0;
    }
    if (rgb.bytes_per_pixel != 3 || rgb.width <= 0 || rgb.height <= 0 ||
        rgb.pixels.size() != size_t(rgb.width) * size_t(rgb.height) * size_t(rgb.bytes_per_pixel))
        __builtin_trap();
    return 0;
}
