#pragma once
// A joystick that SDL's Linux joystick driver finds and reads as a real one: a named pipe
// speaking the kernel joystick interface's event records (time, value, type, number), handed to
// SDL as its joystick device. It has two axes and two buttons (what SDL assumes of a device that
// answers no joystick queries). Tests write its motions; SDL reads them at its next event pump.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/Test_Files.h"

class Virtual_Joystick {
public:
    Virtual_Joystick() : path_(dir_.file("joystick<0>&"))
    {
        if (mkfifo(path_.c_str(), 0600) != 0)
            return;
        // Held open for reading and writing, so that SDL's opening for reading never waits.
        fd_ = open(path_.c_str(), O_RDWR | O_NONBLOCK);
        if (fd_ >= 0)
            setenv("SDL_JOYSTICK_DEVICE", path_.c_str(), 1);
    }
    ~Virtual_Joystick()
    {
        unsetenv("SDL_JOYSTICK_DEVICE");
        if (fd_ >= 0)
            close(fd_);
    }
    Virtual_Joystick(const Virtual_Joystick&) = delete;
    Virtual_Joystick& operator=(const Virtual_Joystick&) = delete;

    bool ready() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    void axis(uint8_t number, int16_t value) { send(2, number, value); }
    void button(uint8_t number, bool down) { send(1, number, down ? 1 : 0); }

private:
    void send(uint8_t type, uint8_t number, int16_t value)
    {
        struct {
            uint32_t time;
            int16_t value;
            uint8_t type;
            uint8_t number;
        } record{++time_, value, type, number};
        const ssize_t written = write(fd_, &record, sizeof record);
        (void)written;
    }

    Temp_Dir dir_;
    std::string path_;
    int fd_ = -1;
    uint32_t time_ = 0;
};
