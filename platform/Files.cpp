// File-system operations on POSIX.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace platform {

bool read_file(const std::string& path, std::vector<uint8_t>& bytes, uint64_t max_size)
{
    bytes.clear();
    Read_File file;
    if (!file.open(path))
        return false;
    const uint64_t size = file.size();
    if (size > SIZE_MAX / 2 || size > 0xFFFFFFFFu || size > max_size)
        return false;
    bytes.resize(static_cast<size_t>(size));
    if (size > 0 && !file.read_at(0, bytes.data(), static_cast<uint32_t>(size))) {
        bytes.clear();
        return false;
    }
    return true;
}

bool file_readable(const std::string& path)
{
    Read_File file;
    return file.open(path);
}

Read_File::~Read_File()
{
    close();
}

bool Read_File::open(const std::string& path)
{
    close();
    // Without blocking: opening a named pipe for reading waits for a writer, for ever if none
    // comes. Only regular files are read (a folder, a pipe or a device is not).
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd_, F_SETFL, O_RDONLY) != 0) {
        close();
        return false;
    }
    return true;
}

void Read_File::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

uint64_t Read_File::size() const
{
    struct stat info {};
    if (fd_ < 0 || fstat(fd_, &info) != 0 || info.st_size < 0)
        return 0;
    return static_cast<uint64_t>(info.st_size);
}

bool Read_File::read_at(uint64_t position, void* out, uint32_t count) const
{
    if (fd_ < 0)
        return false;
    char* bytes = static_cast<char*>(out);
    while (count > 0) {
        const ssize_t n = pread(fd_, bytes, count, static_cast<off_t>(position));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        position += static_cast<uint64_t>(n);
        count -= static_cast<uint32_t>(n);
    }
    return true;
}

bool file_exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool file_size(const std::string& path, uint64_t& size)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    size = static_cast<uint64_t>(info.st_size);
    return true;
}

bool file_mode(const std::string& path, unsigned& mode)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return false;
    mode = static_cast<unsigned>(info.st_mode & 07777);
    return true;
}

bool rename_file(const std::string& from, const std::string& to)
{
    return std::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

// Writes everything, at `offset` when it is not negative (else at the file position).
bool write_all(int fd, const void* data, size_t size, off_t offset = -1)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = offset < 0 ? write(fd, bytes, size) : pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<size_t>(n);
        if (offset >= 0)
            offset += n;
    }
    return true;
}

} // namespace

bool write_file_atomic(const std::string& path, const void* data, size_t size, unsigned mode)
{
    std::vector<char> temp_name(path.begin(), path.end());
    const std::string suffix = ".tmpXXXXXX";
    temp_name.insert(temp_name.end(), suffix.begin(), suffix.end());
    temp_name.push_back('\0');
    const int fd = mkstemp(temp_name.data()); // created with mode 0600
    if (fd < 0)
        return false;
    bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0 && write_all(fd, data, size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(temp_name.data(), path.c_str()) == 0;
    if (!ok)
        unlink(temp_name.data());
    return ok;
}

bool Output_File::create_new(const std::string& path)
{
    close();
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    error_ = fd_ < 0 ? errno : 0;
    size_ = 0;
    return fd_ >= 0;
}

bool Output_File::append(const void* data, size_t size)
{
    if (fd_ < 0)
        return false;
    errno = 0;
    if (!write_all(fd_, data, size, static_cast<off_t>(size_))) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    size_ += size;
    return true;
}

bool Output_File::write_at(uint64_t offset, const void* data, size_t size)
{
    if (fd_ < 0)
        return false;
    errno = 0;
    if (!write_all(fd_, data, size, static_cast<off_t>(offset))) {
        error_ = errno != 0 ? errno : EIO;
        return false;
    }
    if (offset + size > size_)
        size_ = offset + size;
    return true;
}

bool Output_File::truncate(uint64_t size)
{
    if (fd_ < 0 || ftruncate(fd_, static_cast<off_t>(size)) != 0) {
        error_ = errno;
        return false;
    }
    size_ = size;
    return true;
}

void Output_File::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace platform
