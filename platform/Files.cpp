// File-system operations on POSIX.
#include "platform/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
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

bool folder_exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool is_link(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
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

// A temporary file of write_file_atomic is its file's name, this marker and as many letters or
// digits as mkstemp puts in place of its six X.
constexpr char temp_marker[] = ".tmp";
constexpr size_t temp_letters = 6;

bool is_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// True when `name` is exactly a name that write_file_atomic gives a temporary file of `base`.
bool is_temporary_name(const std::string& name, const std::string& base)
{
    const std::string prefix = base + temp_marker;
    if (name.size() != prefix.size() + temp_letters || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < name.size(); ++i)
        if (!is_letter_or_digit(name[i]))
            return false;
    return true;
}

// Removes the entry `name` of the open folder when it is a regular file of this user that no
// running save holds locked. The entry is checked to be the same file that was opened, so that
// nothing put there in the meantime is removed.
bool remove_unlocked_own_file(int folder, const std::string& name)
{
    const int fd = openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened {}, entry {};
    bool removed = false;
    if (fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(folder, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 &&
        entry.st_dev == opened.st_dev && entry.st_ino == opened.st_ino)
        removed = unlinkat(folder, name.c_str(), 0) == 0;
    ::close(fd);
    return removed;
}

// True when `name` still is the file open as `fd` (a clean-up may have removed it).
bool still_named(int fd, const char* name)
{
    struct stat opened {}, entry {};
    return fstat(fd, &opened) == 0 && lstat(name, &entry) == 0 && opened.st_dev == entry.st_dev &&
           opened.st_ino == entry.st_ino;
}

// The files this run leaves as they are, with the reason.
std::map<std::string, std::string>& unwritten_files()
{
    static std::map<std::string, std::string> files;
    return files;
}

} // namespace

void keep_unwritten(const std::string& path, const std::string& reason)
{
    unwritten_files().emplace(path, reason);
}

std::string why_kept_unwritten(const std::string& path)
{
    const auto found = unwritten_files().find(path);
    return found == unwritten_files().end() ? "" : found->second;
}

bool kept_unwritten(const std::string& path)
{
    return unwritten_files().count(path) != 0;
}

bool write_file_atomic(const std::string& path, const void* data, size_t size, unsigned mode)
{
    if (kept_unwritten(path)) {
        errno = EPERM;
        return false;
    }
    const std::string suffix = temp_marker + std::string(temp_letters, 'X');
    // The temporary file is locked from its creation until it has its final name: the clean-up
    // of a copy of the program starting meanwhile removes only unlocked temporaries. One may
    // come between the creation and the lock; the file is then made anew.
    constexpr int attempts = 4;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        std::vector<char> temp_name(path.begin(), path.end());
        temp_name.insert(temp_name.end(), suffix.begin(), suffix.end());
        temp_name.push_back('\0');
        const int fd = mkstemp(temp_name.data()); // created with mode 0600
        if (fd < 0)
            return false;
        if (flock(fd, LOCK_EX) != 0) {
            const int error = errno;
            unlink(temp_name.data());
            ::close(fd);
            errno = error;
            return false;
        }
        if (!still_named(fd, temp_name.data())) {
            ::close(fd);
            continue;
        }
        errno = 0;
        bool ok = fchmod(fd, static_cast<mode_t>(mode)) == 0 && write_all(fd, data, size) && fsync(fd) == 0;
        ok = ok && ::rename(temp_name.data(), path.c_str()) == 0;
        // The caller tells why the save failed: the first error, not one of the clean-up.
        const int error = errno != 0 ? errno : EIO;
        if (!ok)
            unlink(temp_name.data());
        ::close(fd); // the lock goes with it, after the rename
        errno = ok ? 0 : error;
        return ok;
    }
    return false;
}

File_Lock::~File_Lock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

File_Lock::Result File_Lock::take(const std::string& path)
{
    if (fd_ >= 0)
        ::close(fd_);
    // Read-only: a lock file that another user's run made is still locked by this one.
    fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0644);
    if (fd_ < 0)
        return Result::failed;
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
        return Result::taken;
    const bool held = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return held ? Result::held_elsewhere : Result::failed;
}

bool can_save_beside(const std::string& path, uint64_t size, std::string& why)
{
    const std::string suffix = temp_marker + std::string(temp_letters, 'X');
    std::vector<char> probe_name(path.begin(), path.end());
    probe_name.insert(probe_name.end(), suffix.begin(), suffix.end());
    probe_name.push_back('\0');
    const int fd = mkstemp(probe_name.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    // Held locked like a save's temporary file, so that no clean-up takes it for a leftover.
    flock(fd, LOCK_EX);
    const int reserved = size > 0 ? posix_fallocate(fd, 0, static_cast<off_t>(size)) : 0;
    // A file system that cannot reserve room answers EOPNOTSUPP; a save may still fit there.
    const bool ok = reserved == 0 || reserved == EOPNOTSUPP || reserved == EINVAL;
    if (!ok)
        why = std::strerror(reserved);
    unlink(probe_name.data());
    ::close(fd);
    return ok;
}

std::string error_text(int error)
{
    return std::strerror(error);
}

int remove_stale_temporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder_path = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty())
        return 0;
    DIR* folder = opendir(folder_path.c_str());
    if (!folder)
        return 0;
    // The names first: entries removed while the folder is read may make it skip others.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(folder))
        if (is_temporary_name(entry->d_name, base))
            names.push_back(entry->d_name);
    int removed = 0;
    for (const std::string& name : names)
        removed += remove_unlocked_own_file(dirfd(folder), name) ? 1 : 0;
    closedir(folder);
    return removed;
}

std::string move_aside_as_bad(const std::string& path)
{
    constexpr int names = 100;
    for (int n = 0; n < names; ++n) {
        const std::string bad = path + ".bad" + (n == 0 ? std::string() : std::to_string(n));
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, bad.c_str(), RENAME_NOREPLACE) == 0)
            return bad;
        if (errno == EEXIST)
            continue; // an earlier file that could not be used: it stays
        // A file system that cannot rename without replacing: look first.
        if (errno != EINVAL && errno != ENOSYS)
            return "";
        if (file_exists(bad))
            continue;
        return std::rename(path.c_str(), bad.c_str()) == 0 ? bad : "";
    }
    return "";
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
