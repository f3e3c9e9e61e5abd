// CRC-32 and MD5 against their published test vectors.
#include <gtest/gtest.h>

#include <string>

#include "base/Crc32.h"
#include "base/Md5.h"

namespace {

// Builds the table on a fresh Crc32 before each checksum, since these tests never share one;
// checksum takes the byte count first and the data pointer second.
uint32_t crc_of(const std::string& text)
{
    Crc32 crc;
    crc.build_table();
    return crc.checksum(static_cast<uint32_t>(text.size()), reinterpret_cast<const uint8_t*>(text.data()));
}

} // namespace

TEST(Crc32, StandardVectors)
{
    EXPECT_EQ(crc_of("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc_of(""), 0u);
    EXPECT_EQ(crc_of("\xFF"), 0xFF000000u); // a signed byte as table index would break this
    EXPECT_EQ(crc_of("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
}

TEST(Crc32, LogsTableBuild)
{
    // Capturing has to start before the Crc32 is built, so that the table message lands in the
    // capture.
    testing::internal::CaptureStdout();
    Crc32 crc;
    crc.build_table();
    // build_table writes exactly this text to standard output, with a leading newline and no
    // trailing one; any change to that message fails here.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\ncreating crc32 table. done.");
}

TEST(Md5, Rfc1321Suite)
{
    const struct { std::string in; const char* digest; } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Padding at and around the 64-byte block boundary.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& c : cases) {
        // The input length names the failing case, since several inputs are long runs of one
        // letter.
        SCOPED_TRACE(c.in.size());
        // Thirty-two hex digits plus a terminator fill out[0] to out[32]; out[33] holds a sentinel
        // that hex_digest must leave alone.
        char out[34];
        out[33] = 'X';
        Md5::hex_digest(reinterpret_cast<const uint8_t*>(c.in.data()), static_cast<uint32_t>(c.in.size()), out);
        EXPECT_STREQ(out, c.digest);
        EXPECT_EQ(out[33], 'X'); // exactly 33 bytes written
    }
}
