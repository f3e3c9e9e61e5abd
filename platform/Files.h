#pragma once
// File-system operations: whole-file and positioned reads, sizes, renames and safe saves.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Reads a whole regular file; false (and `bytes` empty) when it cannot be opened or read, or
// holds more than `max_size` bytes.
bool read_file(const std::string& path, std::vector<uint8_t>& bytes, uint64_t max_size = 0xFFFFFFFFu);

// True when the path names a regular file that can be opened for reading. Never waits: a named
// pipe, a device or a folder is not one.
bool file_readable(const std::string& path);

// A regular file opened for reading at given positions (the data archive reads records this
// way). Opening never waits (see file_readable).
class Read_File {
public:
    Read_File() = default;
    ~Read_File();
    Read_File(const Read_File&) = delete;
    Read_File& operator=(const Read_File&) = delete;

    // Opens the file (closing any open one); false when it cannot be opened or is no regular file.
    bool open(const std::string& path);
    void close();
    bool is_open() const { return fd_ >= 0; }
    // The file's size in bytes; 0 when none is open.
    uint64_t size() const;
    // Reads exactly `count` bytes at `position`; false when fewer are there.
    bool read_at(uint64_t position, void* out, uint32_t count) const;

private:
    int fd_ = -1;
};

// True when something (file, folder, ...) exists at the path.
bool file_exists(const std::string& path);

// True when the path names a folder (a link to one counts).
bool folder_exists(const std::string& path);

// True when the path is a symbolic link (whatever it points to).
bool is_link(const std::string& path);

// The size of a regular file; false when there is none at the path.
bool file_size(const std::string& path, uint64_t& size);

// The permission bits (07777) of the file or folder at the path; false when there is none.
bool file_mode(const std::string& path, unsigned& mode);

// Writes the bytes to a new temporary file beside `path` with the permission bits `mode`,
// flushes it to disk and renames it over `path` (a link at `path` is replaced, never followed).
// On any failure the old file stays as it was, the temporary file is removed and the result is
// false, with errno telling why. The temporary file is named `path`, ".tmp" and six letters or
// digits; it is locked (flock) from its creation until after the rename. A path kept unwritten is refused (EPERM).
bool write_file_atomic(const std::string& path, const void* data, size_t size, unsigned mode);

// Whether a save of `size` bytes beside `path` can be made now: a temporary file is created in
// the path's folder, room for the bytes reserved, and the file removed again. False, with the
// operating system's reason in `why`, when the folder takes no new file or has no room.
bool can_save_beside(const std::string& path, uint64_t size, std::string& why);

// The operating system's text for an error number (errno).
std::string error_text(int error);

// Files this run leaves as they are, because another copy of the program uses them or because
// they exist and could not be read (what the player stored may be in them): write_file_atomic
// refuses them. The path is compared as spelt; the first reason given is kept.
void keep_unwritten(const std::string& path, const std::string& reason);
bool kept_unwritten(const std::string& path);
// The reason given for a file kept unwritten; "" for any other.
std::string why_kept_unwritten(const std::string& path);

// An advisory lock (flock) on a file, held while the object lives: the copy of the program
// that holds it owns the files it stands for.
class File_Lock {
public:
    enum class Result { taken, held_elsewhere, failed };
    File_Lock() = default;
    ~File_Lock();
    File_Lock(const File_Lock&) = delete;
    File_Lock& operator=(const File_Lock&) = delete;

    // Opens the lock file (made empty when missing; a link is not followed) and
    // takes the lock without waiting. failed: the file cannot be opened or locked.
    Result take(const std::string& path);

private:
    int fd_ = -1;
};

// Removes the temporary files of write_file_atomic for `path` that a save killed midway left
// behind. Removed is only what is exactly such a file: named `path`, ".tmp" and six letters or
// digits, a regular file of this user (not a link), not locked by a save that still runs.
// Returns how many were removed.
int remove_stale_temporaries(const std::string& path);

// Moves the file at `path` aside to the first free name of "<path>.bad", "<path>.bad1", ...
// "<path>.bad99", never replacing a file there. The name it now has; "" when it could not be
// moved (it is then where it was).
std::string move_aside_as_bad(const std::string& path);

// A new file written in place: appended to, patched at earlier offsets and cut back. Every
// call answers false on failure and keeps the operating system's error number.
class Output_File {
public:
    Output_File() = default;
    ~Output_File() { close(); }
    Output_File(const Output_File&) = delete;
    Output_File& operator=(const Output_File&) = delete;

    // Creates the file (permission bits 0644 less the umask); fails when something already
    // exists at the path, so no file is ever overwritten.
    bool create_new(const std::string& path);
    bool append(const void* data, size_t size);
    bool write_at(uint64_t offset, const void* data, size_t size);
    // Cuts the file back to `size` bytes; appending goes on from there.
    bool truncate(uint64_t size);
    void close();

    bool is_open() const { return fd_ >= 0; }
    uint64_t size() const { return size_; }
    int error() const { return error_; }

private:
    int fd_ = -1;
    uint64_t size_ = 0;
    int error_ = 0;
};

} // namespace platform
