// Helpers for the tests of piece sets, clears and cascades.
#include "tests/Set_Fixture.h"

void paint(Well_Fixture& f, uint32_t flags, const std::map<char, uint32_t>& colours)
{
    // A colour from the map beats a digit name. Piece '7' is painted 7 unless the map holds '7'.
    for (auto& [name, piece] : f.pieces) {
        uint32_t color = 1;
        if (colours.count(name))
            color = colours.at(name);
        else if (name >= '0' && name <= '9')
            color = static_cast<uint32_t>(name - '0');
        piece->color = static_cast<int32_t>(color);
        for (uint32_t i = 0; i < piece->cube_count; ++i) {
            piece->cubes[i].flags = flags;
            piece->cubes[i].color = color;
        }
    }
}

std::vector<std::string> picture(const Playfield& field, int32_t z, bool solid_only)
{
    const Well_Grid& g = field.grid;
    std::vector<std::string> rows;
    // y runs from height - 1 down to 0, so the first string is the top row of the well.
    for (int32_t y = g.height - 1; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x < g.width; ++x) {
            const Well_Cell& c = g.cell(x, y, z);
            if (!c.cube)
                row += '.';
            else if (solid_only && !c.solid)
                row += '+';
            else
                row += c.cube->color <= 9 ? static_cast<char>('0' + c.cube->color) : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

void settle(Playfield& field, int steps)
{
    for (int i = 0; i < steps; ++i) {
        // Each landed piece's acceleration is zeroed before every fall, so each step starts from
        // no acceleration.
        for (Piece_Base& p : field.landed_pieces)
            p.acceleration = Vec3();
        field.fall_landed_pieces();
        field.tidy_after_step();
    }
}

Letter_Font font_from_rows(const std::vector<std::string>& rows)
{
    Letter_Font font;
    font.scale_h = static_cast<int32_t>(rows.size());
    font.scale_w = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    font.bits_per_pixel = 8;
    // Pixels are stored row after row, one byte each: 255 for '#' and 0 for anything else. The
    // width comes from the first row only.
    for (const std::string& row : rows)
        for (char c : row)
            font.pixels.push_back(c == '#' ? 255 : 0);
    return font;
}

size_t effect_count(const Playfield& field)
{
    return field.effects.effects.size();
}

size_t effect_block_count(const Playfield& field)
{
    size_t n = 0;
    for (const auto& e : field.effects.effects)
        n += e->blocks.size();
    return n;
}

size_t particle_cube_count(const Playfield& field)
{
    // Billboards are divided by the fixed count each cleared cube throws. Three cleared cubes give
    // 3 * particles_per_cleared_cube billboards, and this returns 3.
    return field.effects.billboards.size() / particles_per_cleared_cube;
}
