// Writes log texts unbuffered-in-effect, so lines are visible before a crash or a long stall.
#include "base/Log.h"

#include <cstdio>

namespace {

std::function<void(bool, const std::string&)>& listener()
{
    static std::function<void(bool, const std::string&)> fn;
    return fn;
}

void write(std::FILE* stream, bool is_error, const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
    if (listener())
        listener()(is_error, text);
}

} // namespace

void log_info(const std::string& text)
{
    write(stdout, false, text);
}

void log_error(const std::string& text)
{
    write(stderr, true, text);
}

void set_log_listener(std::function<void(bool, const std::string&)> fn)
{
    listener() = std::move(fn);
}
