#pragma once
// Logo_Intro: the caption of the start screen, written with the stroke font; it fades in,
// rises to the top and fades out when a player's game starts.
// Incomplete by design: it draws nothing yet.

#include <cstdint>

class Logo_Intro {
public:
    // Once per logic step.
    void update() {}
    void draw(int window_width, int window_height) { (void)window_width; (void)window_height; }

    uint8_t ending = 0; // set when a player's game starts
};
