#pragma once
// Online_Server: where the score and update requests go (a web address without a path: scheme,
// host and an optional port) and how long they may take. The built-in host is the default;
// the environment variable QM_SERVER overrides it (tests point it at 127.0.0.1).

#include <string>

constexpr const char* default_server_address = "https://www.quillmarn.example";
constexpr const char* server_environment_variable = "QM_SERVER";
// The product's home page, opened by the about menu.
constexpr const char* home_page_address = "https://www.quillmarn.example/";

struct Online_Server {
    std::string base = default_server_address;
    // Every request runs on the main thread: the game waits for it, so both limits are short.
    long connect_timeout_ms = 5000;
    long timeout_ms = 15000;
    // Certificate authorities for https in a file; empty: the system's own (tests give theirs).
    std::string ca_file;

    std::string url(const std::string& path) const { return base + path; }

    // The default with the host of QM_SERVER when that is set; an unusable value (not an http
    // or https address) is logged and the default kept.
    static Online_Server from_environment();
};
