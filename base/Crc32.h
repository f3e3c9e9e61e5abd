#pragma once
// The standard reflected CRC-32 (IEEE 802.3, zlib): polynomial 0x04C11DB7, initial value
// 0xFFFFFFFF, final complement.

#include <cstdint>

class Crc32 {
public:
    Crc32();
    // Fills the table; logs that it does so.
    void build_table();
    // The CRC-32 of the bytes; 0 for a count of 0.
    uint32_t checksum(uint32_t count, const uint8_t* bytes) const;

private:
    uint32_t table_[256];
};
