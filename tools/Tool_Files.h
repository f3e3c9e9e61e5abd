#pragma once
// Writing a whole output file of the asset tools, with a message on stderr when it fails.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Replaces the file with the bytes. False, after "cannot write <path>" on stderr, when the file
// cannot be opened or written.
bool write_tool_file(const std::string& path, const void* data, size_t size);
bool write_tool_file(const std::string& path, const std::vector<uint8_t>& bytes);
bool write_tool_file(const std::string& path, const std::string& text);
