// The server address from the environment.
#include "online/Online_Server.h"

#include "base/Log.h"
#include "platform/System.h"

Online_Server Online_Server::from_environment()
{
    Online_Server server;
    std::string value = platform::environment_value(server_environment_variable);
    while (!value.empty() && value.back() == '/')
        value.pop_back();
    if (value.empty())
        return server;
    if (!platform::is_web_address(value)) {
        log_error("\n" + std::string(server_environment_variable) + " is not an http or https address: " + value);
        return server;
    }
    server.base = value;
    return server;
}
