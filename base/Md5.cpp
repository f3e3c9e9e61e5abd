// MD5 as RFC 1321 gives it.
#include "base/Md5.h"

#include <cstring>

namespace {

inline uint32_t rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }

const uint32_t sine_table[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The rotation amount for each of the 64 steps: four rounds of sixteen, with each round cycling
// through its own four amounts.
const int shifts[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                        5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                        4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                        6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

} // namespace

Md5::Md5() { reset(); }

void Md5::reset()
{
    state_[0] = 0x67452301u;
    state_[1] = 0xefcdab89u;
    state_[2] = 0x98badcfeu;
    state_[3] = 0x10325476u;
    // bit_count_ holds the message length in bits and also tells update where the next byte lands
    // in buffer_.
    bit_count_ = 0;
    std::memset(buffer_, 0, sizeof buffer_);
}

void Md5::transform(const uint8_t block[64])
{
    uint32_t w[16];
    // The block is read as sixteen little-endian words, so the bytes 01 02 03 04 give w =
    // 0x04030201.
    for (int i = 0; i < 16; ++i)
        w[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each round reads the message words in its own order. For example, step 17 reads g = 86 %
        // 16 = 6, step 33 reads 104 % 16 = 8 and step 49 reads 343 % 16 = 7.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        // Only b gets a new value. The other three registers shift one place over, so after 64
        // steps each has been rewritten sixteen times.
        const uint32_t next = b + rotl(a + f + sine_table[i] + w[g], shifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::update(const uint8_t* bytes, uint32_t count)
{
    // The bytes already waiting in buffer_ from earlier calls. After 70 bytes, bit_count_ is 560
    // and used is 70 % 64 = 6.
    size_t used = static_cast<size_t>((bit_count_ / 8) % 64);
    bit_count_ += static_cast<uint64_t>(count) * 8;
    for (uint32_t i = 0; i < count; ++i) {
        buffer_[used++] = bytes[i];
        if (used == 64) {
            transform(buffer_);
            used = 0;
        }
    }
}

void Md5::finish(uint8_t digest[16])
{
    // The length is taken before padding because the padding passes through update and raises
    // bit_count_.
    const uint64_t message_bits = bit_count_;
    const uint8_t pad_start = 0x80;
    update(&pad_start, 1);
    const uint8_t zero = 0;
    // Padding stops 56 bytes into a block, leaving 8 bytes for the length. A 3-byte message gets
    // 52 zeros. A 56-byte message crosses into a new block and gets 63 zeros.
    while ((bit_count_ / 8) % 64 != 56)
        update(&zero, 1);
    uint8_t length[8];
    for (int i = 0; i < 8; ++i)
        length[i] = static_cast<uint8_t>(message_bits >> (8 * i));
    update(length, 8);
    // The digest is each state word in little-endian order. Nothing is reset here, so reset() must
    // run before the object hashes another message.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            digest[i * 4 + k] = static_cast<uint8_t>(state_[i] >> (8 * k));
}

void Md5::hex_digest(const uint8_t* bytes, uint32_t count, char out[33])
{
    static const char digits[] = "0123456789abcdef";
    Md5 md5;
    md5.update(bytes, count);
    uint8_t digest[16];
    md5.finish(digest);
    // Each digest byte becomes two lowercase digits, high nibble first, for 32 characters and the
    // terminator at out[32].
    for (int i = 0; i < 16; ++i) {
        out[i * 2] = digits[digest[i] >> 4];
        out[i * 2 + 1] = digits[digest[i] & 15];
    }
    out[32] = '\0';
}

std::string Md5::hex_digest(const std::string& text)
{
    char out[33];
    hex_digest(reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()), out);
    return out;
}
