// Writing the asset tools' output files.
#include "tools/Tool_Files.h"

#include <fstream>
#include <iostream>

bool write_tool_file(const std::string& path, const void* data, size_t size)
{
    // trunc replaces any existing file; a failed open leaves the stream failed, and the write then
    // does nothing.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    // The flush result reflects open, write and flush failures alike, so this one test catches all
    // three.
    if (!out.flush()) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

bool write_tool_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return write_tool_file(path, bytes.data(), bytes.size());
}

bool write_tool_file(const std::string& path, const std::string& text)
{
    return write_tool_file(path, text.data(), text.size());
}
