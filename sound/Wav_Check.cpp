// The WAV image check.
#include "sound/Wav_Check.h"

#include <cstring>

namespace {

// These are little-endian reads; callers keep at + 3 inside the image.
uint32_t u32_at(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint32_t u16_at(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8;
}

bool fail(std::string& reason, const char* text)
{
    reason = text;
    return false;
}

} // namespace

bool wav_image_is_whole(const std::vector<uint8_t>& image, std::string& reason)
{
    // The first 12 bytes are "RIFF", the RIFF size (which is not checked) and "WAVE".
    if (image.size() < 12 || std::memcmp(image.data(), "RIFF", 4) != 0 || std::memcmp(image.data() + 8, "WAVE", 4) != 0)
        return fail(reason, "not a RIFF WAVE file");
    bool have_format = false;
    size_t at = 12;
    while (true) {
        // at never passes the end, because each step moves it to at most image.size(), so this
        // subtraction cannot wrap. Fewer than 8 bytes left means no further chunk header.
        if (image.size() - at < 8)
            return fail(reason, "no data chunk");
        const uint64_t size = u32_at(image, at + 4);
        const size_t body = at + 8;
        // Comparing with the bytes left after the header, rather than adding to at, keeps a huge
        // size from wrapping.
        if (size > image.size() - body)
            return fail(reason, "a chunk reaches past the end of the file");
        if (std::memcmp(&image[at], "fmt ", 4) == 0) {
            if (size < 16)
                return fail(reason, "format chunk too short");
            const uint32_t format = u16_at(image, body);
            const uint32_t channels = u16_at(image, body + 2);
            const uint32_t rate = u32_at(image, body + 4);
            const uint32_t bits = u16_at(image, body + 14);
            // Format and channels are 16-bit fields at 0 and 2, the rate is at 4, and bits per
            // sample is at 14, after the byte rate and block align.
            if (format != 1 || (channels != 1 && channels != 2) || rate == 0 || (bits != 8 && bits != 16))
                return fail(reason, "not 8 or 16 bit PCM in one or two channels");
            have_format = true;
        } else if (std::memcmp(&image[at], "data", 4) == 0) {
            // The first "data" chunk ends the walk, so bytes after it are never looked at. In the
            // usual 44-byte header, "fmt " of size 16 sits at 12, and "data" at 36 ends the walk
            // there.
            return have_format || fail(reason, "data before the format chunk");
        }
        // The reader does not pad odd chunks; a padded file would be read differently.
        if (size % 2 != 0)
            return fail(reason, "a chunk of odd size");
        // The next chunk header follows the body directly.
        at = body + size;
    }
}
