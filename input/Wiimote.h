#pragma once
// Wiimote: the Wii Remote driver. One program-wide object is built before the program runs and
// released at its end; nothing in the game connects it. The HID layer it searches offers no
// device on this system, so Connect reports a failed search and every device operation is a
// no-op on the unconnected remote.

#include <cstdint>
#include <mutex>

// The remote's state as reports would fill it.
struct WiimoteState {
    enum Extension : uint8_t { none = 0, nunchuk, classic, guitar, partially_inserted };
    struct Ir_Dot {
        uint8_t found = 0;
        uint16_t raw_x = 0, raw_y = 0;
        float x = 0.0f, y = 0.0f; // 0 .. 1
        int32_t size = 0;
    };
    uint16_t buttons = 0;
    float acceleration[3] = {0.0f, 0.0f, 0.0f}; // in g, from the raw values and the calibration
    uint8_t calibration_zero[3] = {0, 0, 0};
    uint8_t calibration_one_g[3] = {0, 0, 0};
    float pitch = 0.0f, roll = 0.0f; // degrees, estimated from the acceleration
    Ir_Dot ir[4];
    uint8_t leds = 0;
    uint8_t battery_raw = 0;
    float battery_percent = 0.0f;
    Extension extension = none;
    uint32_t changed = 0; // what changed since the last refresh
};

class Wiimote {
public:
    // Logs whether the HID service can send output reports.
    Wiimote();
    // Disconnects.
    ~Wiimote();
    Wiimote(const Wiimote&) = delete;
    Wiimote& operator=(const Wiimote&) = delete;

    // Connects the remote with the given index among those found (-1: the first found); force
    // sends the output reports through the HID service. True when connected.
    bool Connect(int index = -1, bool force_hid_writes = false);
    void Disconnect();
    bool IsConnected() const { return connected_; }

    // The device operations; each needs a connected remote and does nothing otherwise.
    void SetLEDs(uint8_t bits);
    void SetReportType(uint8_t type, bool continuous = false);
    void RequestStatus();
    void SetRumble(bool on);
    bool ReadData(uint32_t address, uint16_t size);
    bool WriteData(uint32_t address, uint8_t size, const uint8_t* bytes);
    bool EnableIR();
    void DisableIR();
    bool EnableSpeaker();
    bool MuteSpeaker(bool on);
    // Copies the state that reports filled into the public copy (under the state lock); returns
    // the change flags.
    uint32_t RefreshState();

    WiimoteState state;                    // the public copy
    uint32_t change_callback_mask = 0x7feff;

private:
    bool connected_ = false;
    WiimoteState internal_;
    std::mutex state_lock_; // the read side's state against RefreshState
};

// The log prefix of the driver's lines.
constexpr const char* wiimote_log_prefix = "WiiYourself! : ";

// The connect routine of a thread that nothing starts: searches for the first remote, waiting
// 400 ms between attempts (at most `attempts` of them), then lights its four LEDs and asks for
// its reports. Returns 1.
int init_wiimote_thread_func(Wiimote& wiimote, int attempts = 25);
