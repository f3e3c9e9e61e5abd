#pragma once
// Collects the log texts written while it lives.

#include <string>

#include "base/Log.h"

class Log_Capture {
public:
    Log_Capture()
    {
        set_log_listener([this](bool is_error, const std::string& text) { (is_error ? err : out) += text; });
    }
    ~Log_Capture() { set_log_listener({}); }
    Log_Capture(const Log_Capture&) = delete;
    Log_Capture& operator=(const Log_Capture&) = delete;

    std::string out; // progress texts
    std::string err; // failure texts
};
