#pragma once
// An Input_Mode that records its switches, for the menus' and the cameras' tests.

#include <utility>
#include <vector>

#include "input/Input_Mode.h"

class Recording_Input_Mode : public Input_Mode {
public:
    void set_key_repeat(int delay, int interval) override { repeats.emplace_back(delay, interval); }
    void grab_input(bool on) override { grabs.push_back(on); }
    std::vector<std::pair<int, int>> repeats; // delay and interval of every switch
    std::vector<bool> grabs;
};
