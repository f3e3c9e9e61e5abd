#pragma once
// MD5 message digest (RFC 1321).

#include <cstdint>
#include <string>

class Md5 {
public:
    Md5();
    void update(const uint8_t* bytes, uint32_t count);
    // Finishes the digest; the object must be reset before it is used again.
    void finish(uint8_t digest[16]);
    void reset();

    // The digest of the bytes as 32 lower-case hexadecimal digits and a zero byte, into out[33].
    static void hex_digest(const uint8_t* bytes, uint32_t count, char out[33]);
    static std::string hex_digest(const std::string& text);

private:
    void transform(const uint8_t block[64]);

    uint32_t state_[4];
    uint64_t bit_count_;
    uint8_t buffer_[64];
};
