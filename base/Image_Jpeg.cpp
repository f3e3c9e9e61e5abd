// The JPEG reader and the avatar's JPEG encoder, through libjpeg with our own memory source and
// destination. libjpeg's errors come back here through a jump and end in a false result: a
// damaged picture never ends the program.
#include "base/Image.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "base/Log.h"

namespace {

struct Jpeg_Error {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void on_error_exit(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    log_error(std::string("\njpeg error: ") + message);
    std::longjmp(reinterpret_cast<Jpeg_Error*>(info->err)->jump, 1);
}

void on_output_message(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    log_error(std::string("\njpeg warning: ") + message);
}

void use_error_manager(Jpeg_Error& error)
{
    jpeg_std_error(&error.manager);
    error.manager.error_exit = on_error_exit;
    error.manager.output_message = on_output_message;
}

// The memory source: the whole picture is one buffer, so the library should never ask for more.
const JOCTET end_of_image[2] = {0xFF, JPEG_EOI};

void source_init(j_decompress_ptr) {}

boolean source_fill(j_decompress_ptr info)
{
    std::fputs("jmem_src: fill_input_buffer: should not be called.\n", stderr);
    WARNMS(info, JWRN_JPEG_EOF);
    info->src->next_input_byte = end_of_image;
    info->src->bytes_in_buffer = 2;
    return TRUE;
}

void source_skip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = info->src;
    if (size_t(count) > src->bytes_in_buffer) {
        source_fill(info);
        return;
    }
    src->next_input_byte += count;
    src->bytes_in_buffer -= size_t(count);
}

void source_term(j_decompress_ptr) {}

void jmem_src(j_decompress_ptr info, jpeg_source_mgr& source, const uint8_t* data, size_t size)
{
    source.init_source = source_init;
    source.fill_input_buffer = source_fill;
    source.skip_input_data = source_skip;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = source_term;
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    info->src = &source;
}

// Decompresses into out (3 channels, rows top first). Only plain data lives here: the jump may
// leave it at any point.
bool decompress(jpeg_decompress_struct& info, Jpeg_Error& error, jpeg_source_mgr& source, const uint8_t* data,
                size_t size, Image& out)
{
    if (setjmp(error.jump))
        return false;
    jmem_src(&info, source, data, size);
    jpeg_read_header(&info, TRUE);
    // Grey pictures are converted to RGB by the library, so that the three channels that every
    // JPEG image is marked with are really there; CMYK cannot be converted and fails.
    info.out_color_space = JCS_RGB;
    // The library takes its buffers (for a progressive picture, all of its coefficients) when
    // decompression starts: the size is checked against the limits first.
    if (info.image_width > JDIMENSION(Image::max_side) || info.image_height > JDIMENSION(Image::max_side) ||
        size_t(info.image_width) * size_t(info.image_height) * 3 > Image::max_bytes) {
        log_error("\njpeg: picture size out of range.");
        return false;
    }
    jpeg_start_decompress(&info);
    if (info.output_components != 3 || !out.allocate(int32_t(info.output_width), int32_t(info.output_height), 3)) {
        log_error("\njpeg: unsupported picture.");
        return false;
    }
    const size_t row = size_t(info.output_width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = out.pixels.data() + row * info.output_scanline;
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// The memory destination: a buffer allocated by the caller, large enough for any 128 x 128
// picture.
struct Memory_Destination {
    jpeg_destination_mgr manager;
    std::vector<uint8_t>* buffer;
};

void destination_init(j_compress_ptr info)
{
    Memory_Destination* dest = reinterpret_cast<Memory_Destination*>(info->dest);
    if (dest->buffer == nullptr || dest->buffer->empty()) {
        std::fputs("jmem_dest: init_destination: buffer not allocated\n", stderr);
        ERREXIT(info, JERR_BUFFER_SIZE);
    }
    dest->manager.next_output_byte = dest->buffer->data();
    dest->manager.free_in_buffer = dest->buffer->size();
}

boolean destination_empty(j_compress_ptr info)
{
    std::fputs("jmem_dest: empty_output_buffer: buffer should not ever be full\n", stderr);
    ERREXIT(info, JERR_BUFFER_SIZE);
    return FALSE;
}

void destination_term(j_compress_ptr) {}

bool jpeg_memory_dest(j_compress_ptr info, Memory_Destination& dest, std::vector<uint8_t>& buffer)
{
    if (buffer.empty()) {
        std::fputs("jpeg_memory_dest: memory buffer needs to be allocated\n", stderr);
        return false;
    }
    dest.manager.init_destination = destination_init;
    dest.manager.empty_output_buffer = destination_empty;
    dest.manager.term_destination = destination_term;
    dest.buffer = &buffer;
    info->dest = &dest.manager;
    return true;
}

constexpr int avatar_side = 128;
constexpr size_t avatar_jpeg_buffer = 73728; // one and a half times the raw pixels

bool compress(jpeg_compress_struct& info, Jpeg_Error& error, Memory_Destination& dest, const uint8_t* pixels,
              std::vector<uint8_t>& out, size_t& written)
{
    if (setjmp(error.jump))
        return false;
    if (!jpeg_memory_dest(&info, dest, out))
        return false;
    info.image_width = avatar_side;
    info.image_height = avatar_side;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 75, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW line = const_cast<JSAMPROW>(pixels + size_t(info.next_scanline) * avatar_side * 3);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    written = out.size() - dest.manager.free_in_buffer;
    return true;
}

// A destination that grows its vector whenever the library fills it.
struct Growing_Destination {
    jpeg_destination_mgr manager;
    std::vector<uint8_t>* buffer;
};

void growing_init(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Growing_Destination*>(info->dest);
    dest->manager.next_output_byte = dest->buffer->data();
    dest->manager.free_in_buffer = dest->buffer->size();
}

boolean growing_empty(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Growing_Destination*>(info->dest);
    // The library calls this only with the whole buffer full.
    const size_t used = dest->buffer->size();
    dest->buffer->resize(used * 2);
    dest->manager.next_output_byte = dest->buffer->data() + used;
    dest->manager.free_in_buffer = dest->buffer->size() - used;
    return TRUE;
}

void growing_term(j_compress_ptr) {}

bool compress_frame(jpeg_compress_struct& info, Jpeg_Error& error, Growing_Destination& dest, const uint8_t* bgr,
                    int width, int height, int quality)
{
    if (setjmp(error.jump))
        return false;
    dest.manager.init_destination = growing_init;
    dest.manager.empty_output_buffer = growing_empty;
    dest.manager.term_destination = growing_term;
    info.dest = &dest.manager;
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 3;
    // The frame's rows run bottom-up; a JPEG's run top-down.
    while (info.next_scanline < info.image_height) {
        const size_t row = static_cast<size_t>(height) - 1 - info.next_scanline;
        JSAMPROW line = const_cast<JSAMPROW>(bgr + row * stride);
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

bool encode_frame_jpeg(const uint8_t* bgr, int width, int height, int quality, std::vector<uint8_t>& out)
{
    out.clear();
    if (bgr == nullptr || width <= 0 || height <= 0)
        return false;
    out.resize(static_cast<size_t>(width) * static_cast<size_t>(height) / 4 + 4096);
    jpeg_compress_struct info{};
    Jpeg_Error error{};
    use_error_manager(error);
    info.err = &error.manager;
    jpeg_create_compress(&info);
    Growing_Destination dest{};
    dest.buffer = &out;
    const bool ok = compress_frame(info, error, dest, bgr, width, height, quality);
    const size_t written = ok ? out.size() - dest.manager.free_in_buffer : 0;
    jpeg_destroy_compress(&info);
    out.resize(written);
    return ok;
}

bool decode_jpeg(const uint8_t* data, size_t size, Image& image)
{
    if (data == nullptr || size == 0) {
        log_error("\njpeg: empty file.");
        return false;
    }
    jpeg_decompress_struct info{};
    Jpeg_Error error{};
    use_error_manager(error);
    info.err = &error.manager;
    jpeg_create_decompress(&info);
    jpeg_source_mgr source{};
    Image out;
    const bool ok = decompress(info, error, source, data, size, out);
    jpeg_destroy_decompress(&info);
    if (ok)
        image = std::move(out);
    return ok;
}

bool encode_jpeg_to_memory(const uint8_t* avatar_pixels, std::vector<uint8_t>& out)
{
    out.assign(avatar_jpeg_buffer, 0);
    if (avatar_pixels == nullptr) {
        out.clear();
        return false;
    }
    jpeg_compress_struct info{};
    Jpeg_Error error{};
    use_error_manager(error);
    info.err = &error.manager;
    jpeg_create_compress(&info);
    Memory_Destination dest{};
    size_t written = 0;
    const bool ok = compress(info, error, dest, avatar_pixels, out, written);
    jpeg_destroy_compress(&info);
    out.resize(ok ? written : 0);
    return ok;
}
