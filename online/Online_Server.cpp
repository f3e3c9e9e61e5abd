// The server address from the environment.
#include "online/Online_Server.h"

#include <cstdlib>

#include "base/Log.h"
#include "platform/System.h"

Online_Server Online_Server::from_environment()
{
    Online_Server server;
    const std::string wait = platform::environment_value(server_wait_environment_variable);
    if (!wait.empty()) {
        char* end = nullptr;
        const long ms = std::strtol(wait.c_str(), &end, 10);
        // A wait counts only when the whole text is a number from 1 to the default. For example,
        // "5000" gives 5000, while "20000" and "5s" are logged and ignored.
        if (*end == '\0' && ms >= 1 && ms <= server.timeout_ms)
            server.timeout_ms = ms;
        else
            log_error("\n" + std::string(server_wait_environment_variable) + " is not a wait of 1 to " +
                      std::to_string(server.timeout_ms) + " ms: " + wait);
    }
    std::string value = platform::environment_value(server_environment_variable);
    // Trailing slashes are stripped, so url() joined with a path that starts with "/" never gives
    // "//".
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    // An unset or empty variable keeps the built-in address.
    if (value.empty())
        return server;
    if (!platform::is_web_address(value)) {
        log_error("\n" + std::string(server_environment_variable) + " is not an http or https address: " + value);
        return server;
    }
    server.base = value;
    return server;
}
