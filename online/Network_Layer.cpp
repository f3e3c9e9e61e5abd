// libcurl's process-wide initialisation.
#include "online/Network_Layer.h"

#include <curl/curl.h>

#include "base/Log.h"

bool init_network_layer()
{
    // curl_global_init returns 0 (CURLE_OK) on success, and any other code is a failure.
    if (curl_global_init(CURL_GLOBAL_ALL) == 0) {
        log_info("\nnetwork layer initialised!");
        return true;
    }
    log_error("\ninitialisation of network layer failed!");
    return false;
}
