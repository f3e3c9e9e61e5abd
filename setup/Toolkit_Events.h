#pragma once
// The toolkit's event pump for the setup windows, run between two passes of the main loop.

// Handles the pending events of the setup windows without waiting.
void process_toolkit_events();
