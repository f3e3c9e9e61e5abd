#pragma once
// The HID devices of the system, as the wiimote driver looks for them. Linux offers no HID
// interface through this layer: the list is always empty and output reports are unsupported.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct Hid_Device {
    std::string path;
    uint16_t vendor_id = 0;
    uint16_t product_id = 0;
};

// Fills the list of HID device interfaces; false when they cannot be listed.
bool enumerate_hid_devices(std::vector<Hid_Device>& devices);
// Whether output reports can be sent by the HID service itself (besides plain writes).
bool hid_output_reports_supported();
// Blocks the calling thread for the given milliseconds.
void sleep_ms(uint32_t ms);

} // namespace platform
