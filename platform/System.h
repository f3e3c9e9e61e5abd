#pragma once
// The program's own path, signals at start-up, the volume serial, opening web addresses, the environment and the
// working directory.

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The executable's absolute path from /proc/self/exe; argv0 when that cannot be read,
// "quillmarn" when argv0 is null or empty.
std::string own_executable_path(const char* argv0);

// Makes a write past the process's file size limit (RLIMIT_FSIZE) fail with EFBIG, as a full
// disk does, in place of SIGXFSZ ending the program in the middle of a save. Called once at
// start-up; programs that the process starts get the default back.
void ignore_file_size_signal();

// A number identifying the root file system (low 32 bits of its file-system id); 1234 when unknown.
uint32_t volume_serial();

// True for an address that open_url accepts: http:// or https:// with no blanks or control bytes.
bool is_web_address(const std::string& url);

// Opens a web address in the desktop's browser (xdg-open, never through a shell).
// Anything but an http or https address is refused. Returns false when refused or not started.
bool open_url(const std::string& url);

// Replaces what open_url does after its check (tests record the address); empty restores xdg-open.
void set_open_url_handler(std::function<bool(const std::string&)> handler);

// The value of an environment variable; "" when it is not set.
std::string environment_value(const std::string& name);
// Sets an environment variable for this process and the libraries it uses (a copy is kept).
void set_environment(const std::string& name, const std::string& value);

// The process's working directory; "" when it cannot be read.
std::string current_directory();

} // namespace platform
