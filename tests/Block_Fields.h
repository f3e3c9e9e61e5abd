#pragma once
// Expected fields of the settings block: bytes at an offset, and the block as bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "settings/Profiles_And_Settings.h"

inline std::vector<uint8_t> bytes_of_block(const Profiles_And_Settings& settings)
{
    std::vector<uint8_t> bytes(sizeof settings);
    std::memcpy(bytes.data(), &settings, sizeof settings);
    return bytes;
}

// An expected field: its bytes at an offset of the block.
struct Field {
    size_t offset;
    std::vector<uint8_t> bytes;
};

template <class T>
Field value_at(size_t offset, T value)
{
    Field field{offset, std::vector<uint8_t>(sizeof value)};
    std::memcpy(field.bytes.data(), &value, sizeof value);
    return field;
}
inline Field i32_at(size_t offset, int32_t value) { return value_at(offset, value); }
inline Field f32_at(size_t offset, float value) { return value_at(offset, value); }
inline Field u8_at(size_t offset, uint8_t value) { return value_at(offset, value); }
inline Field text_at(size_t offset, size_t size, const std::string& text)
{
    Field field{offset, std::vector<uint8_t>(size, 0)};
    std::memcpy(field.bytes.data(), text.data(), std::min(text.size(), size));
    return field;
}


// The fields hold their bytes after the change, and no other byte of the block changed.
inline void expect_only_fields_changed(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                                       const std::vector<Field>& fields)
{
    ASSERT_EQ(before.size(), after.size());
    std::vector<bool> expected(after.size(), false);
    for (const Field& field : fields) {
        for (size_t i = 0; i < field.bytes.size(); ++i) {
            expected[field.offset + i] = true;
            EXPECT_EQ(after[field.offset + i], field.bytes[i]) << "byte " << field.offset + i;
        }
    }
    for (size_t i = 0; i < after.size(); ++i) {
        if (!expected[i]) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i << " changed";
        }
    }
}
