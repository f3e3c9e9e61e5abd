// The video writer's frame sizes (a width and a height, then pixel bytes): a size it accepts
// keeps one padded frame with the headers and its index below the file limit, so that every
// row fits the frame's chunk and every 32-bit field; small accepted frames are written.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/Fuzz_Input.h"
#include "render/Avi_Writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Input in(data, size);
    const int32_t width = static_cast<int32_t>(in.u32());
    const int32_t height = static_cast<int32_t>(in.u32());
    const Avi_Codec codec = in.u8() & 1 ? Avi_Codec::motion_jpeg : Avi_Codec::uncompressed;
    const std::vector<uint8_t> bytes = in.rest();

    const Scratch_File file("video.avi");
    Avi_Writer writer;
    if (!writer.open(file.path(), width, height, 25, codec))
        return 0;
    // Rows of 3 bytes per pixel padded to 4, counted here in 64 bits.
    const uint64_t frame_bytes = (uint64_t(uint32_t(width)) * 3 + 3) / 4 * 4 * uint64_t(uint32_t(height));
    if (width <= 0 || height <= 0 || frame_bytes + 224 + 8 + 8 + 16 >= Avi_Writer::size_limit)
        __builtin_trap();
    const size_t pixel_bytes = size_t(width) * size_t(height) * 3;
    if (pixel_bytes > (1u << 16) || bytes.empty())
        return 0;
    std::vector<uint8_t> frame(codec == Avi_Codec::uncompressed ? pixel_bytes : bytes.size());
    for (size_t i = 0; i < frame.size(); ++i)
        frame[i] = bytes[i % bytes.size()];
    for (int k = 0; k < 2; ++k)
        if (!writer.write_frame(frame.data(), frame.size()))
            __builtin_trap();
    writer.finish();
    return 0;
}
