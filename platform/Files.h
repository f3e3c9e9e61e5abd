#pragma once
// File-system operations that go beyond reading a stream: sizes, renames and safe saves.

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// True when something (file, folder, ...) exists at the path.
bool file_exists(const std::string& path);

// The size of a regular file; false when there is none at the path.
bool file_size(const std::string& path, uint64_t& size);

// The permission bits (07777) of the file or folder at the path; false when there is none.
bool file_mode(const std::string& path, unsigned& mode);

// Renames (moves) a file, replacing the target; false on failure.
bool rename_file(const std::string& from, const std::string& to);

// Writes the bytes to a new temporary file beside `path` with the permission bits `mode`,
// flushes it to disk and renames it over `path`. On any failure the old file stays as it was,
// the temporary file is removed and the result is false.
bool write_file_atomic(const std::string& path, const void* data, size_t size, unsigned mode);

} // namespace platform
