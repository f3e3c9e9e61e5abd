#pragma once
// The running log: progress lines to standard output, failures to standard error.
// By convention every line begins with "\n" instead of ending with it.

#include <functional>
#include <string>

void log_info(const std::string& text);
void log_error(const std::string& text);

// Also hands every logged text to a listener (the on-screen console, tests); empty removes it.
void set_log_listener(std::function<void(bool is_error, const std::string& text)> listener);
