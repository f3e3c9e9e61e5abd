#pragma once
// Skybox: the six textures of the sky around the scene.
// Incomplete by design: no sky is loaded or drawn yet; load answers false.

#include <cstdint>
#include <string>

class Skybox {
public:
    // Reads the sky list and its six pictures (cube maps as well when asked).
    bool load(const std::string& list_name, bool with_cube_map) { (void)list_name; (void)with_cube_map; return false; }
    void draw() {}

    uint32_t textures[6] = {0, 0, 0, 0, 0, 0};
    uint8_t loaded = 0;
};
