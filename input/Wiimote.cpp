// The Wii Remote driver over the platform's HID layer.
#include "input/Wiimote.h"

#include <string>
#include <vector>

#include "base/Log.h"
#include "base/Shared_Helpers.h"
#include "platform/Hid_Devices.h"

namespace {

// Only a device whose vendor and product IDs both match these values counts as a remote; every
// other HID device in the list is skipped.
constexpr uint16_t wiimote_vendor = 0x057E;
constexpr uint16_t wiimote_product = 0x0306;

// Each driver line carries the header's prefix, so the remote's lines can be picked out of the
// shared log.
void log_driver(const std::string& text) { log_info(std::string(wiimote_log_prefix) + text); }

} // namespace

Wiimote::Wiimote()
{
    // Logged once per object, before any connect attempt.
    log_driver(platform::hid_output_reports_supported() ? "OS supports HID writes.\n"
                                                       : "OS doesn't support HID writes.\n");
}

Wiimote::~Wiimote() { Disconnect(); }

bool Wiimote::Connect(int index, bool force_hid_writes)
{
    log_driver(index < 0 ? "Connecting first available Wiimote:\n"
                         : "Connecting Wiimote " + to_string(index) + ":\n");
    // A second Connect first drops the open connection, so the search always starts from the
    // unconnected state.
    if (connected_)
        Disconnect();
    std::vector<platform::Hid_Device> devices;
    if (!platform::enumerate_hid_devices(devices)) {
        log_driver("* couldn't get device info *\n");
        return false;
    }
    // Matching devices are counted only when an index is asked for: with -1 the short-circuit
    // leaves found alone and every match is logged; with index 2 the matches counted 0 and 1 are
    // skipped and the third is logged.
    int found = 0;
    for (const platform::Hid_Device& device : devices) {
        if (device.vendor_id != wiimote_vendor || device.product_id != wiimote_product)
            continue;
        if (index >= 0 && found++ != index)
            continue;
        log_driver(index < 0 ? ".. opening:\n" : ".. opening Wiimote " + to_string(index) + ":\n");
        // The layer opens no device: a remote it listed could not be reached.
        log_driver(".... failed with err 0 (already connected?)\n");
    }
    // The flag only adds this log line; it changes nothing else in the search.
    if (force_hid_writes && !platform::hid_output_reports_supported())
        log_driver(".. can't force HID writes (not supported)\n");
    log_driver(".. connection failed.\n");
    // No path sets connected_, so every call ends here with false.
    return false;
}

void Wiimote::Disconnect()
{
    // Only an open connection is closed (and logged).
    if (!connected_)
        return;
    log_driver("Disconnect().\n");
    // Reset under the lock so that RefreshState never copies a half-cleared state.
    std::lock_guard<std::mutex> lock(state_lock_);
    connected_ = false;
    internal_ = WiimoteState{};
}

// No connection is ever made through this layer, so the output reports have nowhere to go.
void Wiimote::SetLEDs(uint8_t) {}
void Wiimote::SetReportType(uint8_t, bool) {}
void Wiimote::RequestStatus() {}
void Wiimote::SetRumble(bool) {}
// These report success only while connected, so on the unconnected remote they return false.
bool Wiimote::ReadData(uint32_t, uint16_t) { return connected_; }
bool Wiimote::WriteData(uint32_t, uint8_t, const uint8_t*) { return connected_; }
bool Wiimote::EnableIR() { return connected_; }
void Wiimote::DisableIR() {}
bool Wiimote::EnableSpeaker() { return connected_; }
bool Wiimote::MuteSpeaker(bool) { return connected_; }

// The change flags are cleared as they are copied, so each change is reported by one refresh only.
// The mask then filters them: changed 0x101 with mask 0x7feff returns 0x001.
uint32_t Wiimote::RefreshState()
{
    std::lock_guard<std::mutex> lock(state_lock_);
    state = internal_;
    const uint32_t changed = internal_.changed;
    internal_.changed = 0;
    return changed & change_callback_mask;
}

int init_wiimote_thread_func(Wiimote& wiimote, int attempts)
{
    // A bounded search: with no remote in reach the thread ends instead of searching forever.
    bool connected = wiimote.Connect(-1);
    // The first Connect counts as an attempt. With 25 attempts there are at most 24 retries, 400
    // ms apart, about 9.6 s of waiting. With one attempt or fewer there is no retry.
    for (int attempt = 1; !connected && attempt < attempts; ++attempt) {
        log_info("\nsearching wiimote...");
        platform::sleep_ms(400);
        connected = wiimote.Connect(-1);
    }
    if (connected) {
        log_info("\nwiimote connected!");
        wiimote.SetLEDs(15);
        // The report type depends on whether `state` shows an extension, and `state` holds only
        // what the last RefreshState copied.
        wiimote.SetReportType(wiimote.state.extension != WiimoteState::none ? 0x37 : 0x33, false);
    } else {
        log_error("\nwiimote connection failed!");
    }
    log_info("\nnormally exiting init_wiimote_thread_func");
    // Returns 1 whether the remote connected or not.
    return 1;
}
