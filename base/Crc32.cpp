// Table-driven CRC-32.
#include "base/Crc32.h"

#include "base/Log.h"

// The table starts zeroed, so build_table must run before checksum gives a CRC-32.
Crc32::Crc32() : table_{} {}

void Crc32::build_table()
{
    log_info("\ncreating crc32 table.");
    const uint32_t reflected_polynomial = 0xEDB88320u;
    for (uint32_t n = 0; n < 256; ++n) {
        // Eight shifts per entry fold the polynomial in whenever a set low bit drops out.
        uint32_t c = n;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (reflected_polynomial ^ (c >> 1)) : (c >> 1);
        table_[n] = c;
    }
    log_info(" done.");
}

uint32_t Crc32::checksum(uint32_t count, const uint8_t* bytes) const
{
    if (count == 0)
        return 0;
    uint32_t crc = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < count; ++i)
        crc = table_[(crc ^ bytes[i]) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}
