#pragma once
// The process-wide start of the HTTP layer.

// True when it started; both outcomes are logged and the program goes on either way.
bool init_network_layer();
