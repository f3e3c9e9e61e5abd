#pragma once
// Shared pieces of the fuzz targets: a scratch file per process and input for the readers that
// take a path, and readers that cut one input into parts.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

// A file in a folder of the temporary folder that only this process uses, named after `name`,
// for one input. The folder goes with the object, and with it whatever the reader left beside
// the file (a damaged settings file is kept as ".bad"), so that no run leaves files behind.
class Scratch_File {
public:
    explicit Scratch_File(const std::string& name)
    {
        const char* folder = std::getenv("TMPDIR");
        folder_ = std::string(folder && *folder ? folder : "/tmp") + "/qm_fuzz_" + std::to_string(getpid());
        std::error_code error;
        std::filesystem::create_directory(folder_, error);
        path_ = folder_ + "/" + name;
    }
    ~Scratch_File()
    {
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }
    Scratch_File(const Scratch_File&) = delete;
    Scratch_File& operator=(const Scratch_File&) = delete;

    const std::string& path() const { return path_; }
    // Replaces the file's contents with the bytes.
    bool write(const uint8_t* data, size_t size) const
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        return !out.fail();
    }

private:
    std::string folder_;
    std::string path_;
};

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
