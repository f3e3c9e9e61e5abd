#pragma once
// Display lists of block meshes that repeat from frame to frame (landed pieces, previews, a
// falling piece between moves): a mesh seen in two frames running is compiled once and then
// replayed, instead of being built and sent vertex by vertex every frame.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "settings/Player_Profile.h"

class Piece_Base;
struct Block_Style;

class Block_List_Cache {
public:
    // Draws the object's mesh in the style: `emit` sends it (through the current matrices) when
    // no list holds it yet. A mesh is the same when its cubes, its style and the colour table
    // are: the list then also leaves the table's alphas as `emit` would.
    void draw(Profile_Colors& colors, const Piece_Base& object, const Block_Style& style,
              const std::function<void()>& emit);
    // Once per frame: the lists of meshes not drawn in this frame or the one before go.
    void end_frame();
    // Deletes every list (the OpenGL context that made them must be current).
    void release();

    size_t list_count() const;

private:
    struct Entry {
        std::vector<uint8_t> key;
        uint32_t list = 0;       // 0 until the mesh is seen a second time
        uint32_t last_frame = 0; // the frame it was last drawn in
        float alphas_after[profile_color_count] = {};
    };
    std::unordered_multimap<uint64_t, Entry> entries_;
    uint32_t frame_ = 1;
    std::vector<uint8_t> key_; // scratch
};
