#pragma once
// Shared pieces of the fuzz targets: a scratch file per process for the readers that take a
// path, and readers that cut one input into parts.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

// A file in the temporary folder that only this process uses, named after `name`.
inline std::string fuzz_scratch_path(const std::string& name)
{
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder && *folder ? folder : "/tmp") + "/qm_fuzz_" + std::to_string(getpid()) + "_" + name;
}

// Replaces the file's contents with the bytes.
inline bool write_scratch_file(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    out.close();
    return !out.fail();
}

// Takes an input apart: fixed-size numbers from the front, the rest in one piece or split in two.
class Fuzz_Input {
public:
    Fuzz_Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t left() const { return size_ - at_; }
    uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() { return uint16_t(u8() | u8() << 8); }
    uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }
    std::vector<uint8_t> bytes(size_t n)
    {
        n = n < left() ? n : left();
        std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }
    std::vector<uint8_t> rest() { return bytes(left()); }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Parts of an input separated by a line "----" (seed files of two-part targets are written so).
inline std::vector<std::string> split_parts(const uint8_t* data, size_t size, size_t count)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string mark = "\n----\n";
    std::vector<std::string> parts;
    size_t from = 0;
    while (parts.size() + 1 < count) {
        const size_t at = text.find(mark, from);
        if (at == std::string::npos)
            break;
        parts.push_back(text.substr(from, at - from));
        from = at + mark.size();
    }
    parts.push_back(text.substr(from));
    parts.resize(count);
    return parts;
}
