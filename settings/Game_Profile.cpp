// Game profile defaults by mode, the key and range checks of loaded profiles.
#include "settings/Game_Profile.h"

#include <cstring>

#include "base/Value_Ranges.h"

// Every mode starts from the common values below, and the switch overrides only what differs; mode
// 1, for example, ends as 10 x 20 x 1 with 4 colours, stride 4 and square bonus 1000.
void Game_Profile::set_defaults(int mode)
{
    width = 10;
    height = 20;
    depth = 1;
    overall_style = 0;
    goal = 1;
    gravity_style = 0;
    environment = 2;
    piece_set = 0;
    start_level = 0;
    colors = 4;
    delete_lines = 1;
    stride_length = 5;
    fuse_size = 0;
    square_bonus = 1000;
    push_limit = 2;
    gravity_direction[0] = 0.0f;
    gravity_direction[1] = 1.0f;
    gravity_direction[2] = 0.0f;
    camera_position[0] = 0.0f;
    camera_position[1] = 1.8f;
    camera_position[2] = 23.0f;
    camera_angles[0] = camera_angles[1] = camera_angles[2] = 0.0f;

    // Modes 10 and 11, like any index outside 0 to 9, reach the default case.
    switch (mode) {
    case 0: // Classic
        colors = 0;
        stride_length = 0;
        fuse_size = 0;
        break;
    case 1: // Color
        colors = 4;
        stride_length = 4;
        break;
    case 2: // Tintaro
        colors = 4;
        delete_lines = 0;
        stride_length = 3;
        square_bonus = 8;
        push_limit = 1;
        fuse_size = 0;
        break;
    case 3: // Big mode
        width = 5;
        height = 10;
        colors = 0;
        stride_length = 0;
        fuse_size = 0;
        camera_position[1] = 1.0f;
        camera_position[2] = 15.0f;
        break;
    case 4: // Puzzle
        goal = 2;
        piece_set = 2;
        environment = 0;
        colors = 5;
        stride_length = 5;
        fuse_size = 0;
        break;
    case 5: // Grow
        goal = 2;
        environment = 0;
        piece_set = 3;
        colors = 5;
        stride_length = 4;
        fuse_size = 0;
        width = 10;
        height = 24;
        camera_position[1] = 2.5f;
        camera_position[2] = 27.0f;
        break;
    case 6: // Fuse
        overall_style = 1;
        colors = 7;
        fuse_size = 16;
        delete_lines = 0;
        stride_length = 0;
        square_bonus = 16;
        break;
    case 7: // Mouse
        overall_style = 2;
        colors = 4;
        stride_length = 4;
        fuse_size = 0;
        square_bonus = 16;
        push_limit = 10;
        break;
    // 3D turns gravity from the y axis to the z axis, along the 12-cell depth of a 5 x 5 floor.
    case 8: // 3D
        overall_style = 3;
        width = 5;
        height = 5;
        depth = 12;
        gravity_direction[0] = 0.0f;
        gravity_direction[1] = 0.0f;
        gravity_direction[2] = 1.0f;
        colors = 0;
        stride_length = 0;
        fuse_size = 0;
        break;
    case 9: // Word
        piece_set = 4;
        width = 13;
        height = 20;
        colors = 5;
        stride_length = 5;
        fuse_size = 0;
        camera_position[1] = 3.0f;
        camera_position[2] = 30.0f;
        break;
    default: // the custom profiles keep the start values
        break;
    }
}

Game_Profile_Key Game_Profile::key() const
{
    Game_Profile_Key k;
    // The header's offset checks place each key word where the profile's lies, so copying the
    // leading 56 bytes fills the key field for field.
    std::memcpy(&k, this, sizeof k);
    return k;
}

bool game_profile_equal(const Game_Profile& a, const Game_Profile& b)
{
    // Only the key bytes are compared, so profiles that differ just in push limit, gravity
    // direction or camera count as equal.
    return std::memcmp(&a, &b, sizeof(Game_Profile_Key)) == 0;
}

int Game_Profile::bring_into_range(int mode)
{
    // The defaults of mode give the replacement values for the index and finite checks; the clamp
    // calls take only bounds.
    Game_Profile d;
    d.set_defaults(mode);
    Value_Ranges r;
    // The well grids and the scratch grids of the pieces are 50 cells per side at most.
    r.clamp(width, 1, max_well_extent);
    r.clamp(height, 1, max_well_extent);
    r.clamp(depth, 1, max_well_extent);
    // The second argument matches the list sizes noted on the key's fields: four overall styles (0
    // to 3) and seven environments (0 to 6).
    r.index(overall_style, 4, d.overall_style);
    r.index(goal, 6, d.goal);
    r.index(gravity_style, 2, d.gravity_style);
    r.index(environment, 7, d.environment);
    r.index(piece_set, 5, d.piece_set);
    r.clamp(start_level, 0, 999);
    // Piece colours are colour table entries 1 to 7.
    r.clamp(colors, 0, 7);
    // A stride longer than the well never completes; a negative one would match everywhere.
    r.clamp(stride_length, 0, max_well_extent);
    for (int i = 0; i < 3; ++i) {
        // Each axis component is checked alone and falls back to the same component of the mode's
        // defaults, so a 3D profile's z gravity returns to 1.
        r.finite(gravity_direction[i], d.gravity_direction[i]);
        r.finite(camera_position[i], d.camera_position[i]);
        r.finite(camera_angles[i], d.camera_angles[i]);
    }
    // The count covers every call on r above, so zero means the loaded profile was already in
    // range.
    return r.changes();
}
