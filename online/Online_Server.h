#pragma once
// Online_Server: where the score and update requests go (a web address without a path: scheme,
// host and an optional port) and how long they may take. The built-in host is the default;
// the environment variable QM_SERVER overrides it (tests point it at 127.0.0.1), and
// QM_SERVER_WAIT_MS shortens the wait of a click (tests of a silent server wait less).

#include <string>

constexpr const char* default_server_address = "https://www.quillmarn.example";
constexpr const char* server_environment_variable = "QM_SERVER";
constexpr const char* server_wait_environment_variable = "QM_SERVER_WAIT_MS";
// The product's home page, opened by the about menu.
constexpr const char* home_page_address = "https://www.quillmarn.example/";

struct Online_Server {
    std::string base = default_server_address;
    // The requests run on the main thread and the game waits for them, so the limits are short:
    // a request waits at most connect_timeout_ms for its connection, and all the requests of
    // one click of the player (Server_Session) end within timeout_ms together.
    long connect_timeout_ms = 5000;
    long timeout_ms = 15000;
    // Certificate authorities for https in a file; empty: the system's own (tests give theirs).
    std::string ca_file;

    std::string url(const std::string& path) const { return base + path; }

    // The default with the host of QM_SERVER when that is set, and a click's wait of
    // QM_SERVER_WAIT_MS when that is a number of milliseconds from 1 to the default (it never
    // lengthens the wait); an unusable value is logged and the default kept.
    static Online_Server from_environment();
};
