// The HID layer: no device interface is offered on Linux.
#include "platform/Hid_Devices.h"

#include <chrono>
#include <thread>

namespace platform {

bool enumerate_hid_devices(std::vector<Hid_Device>& devices)
{
    devices.clear();
    return true;
}

bool hid_output_reports_supported() { return false; }

void sleep_ms(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace platform
