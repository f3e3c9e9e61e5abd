// Small wells for the game tests.
#include "tests/Well_Fixture.h"

#include <algorithm>
#include <cmath>

#include "input/Default_Bindings.h"

Game_Profile test_game_profile(int32_t width, int32_t height, int32_t depth)
{
    Game_Profile p;
    p.set_defaults(0); // Classic: Earth, the default up axis
    p.width = width;
    p.height = height;
    p.depth = depth;
    return p;
}

Binding_Set test_binding_set()
{
    Binding_Set b;
    // The defaults come from default_bindings first, and the assignments below pin the values the
    // tests depend on.
    default_bindings(b, 1);
    // What the tests rely on, whatever the layout's defaults become.
    b.rotation_speed = 720.0f;
    b.movement_speed = 15.0f;
    b.auto_jump = 0;
    b.auto_push = 0;
    b.climb_limit = 4;
    return b;
}

Piece_Base piece_from_shape(const std::string& text, int width, int height, int depth)
{
    Piece_Base piece;
    // Offsets centre on half of each extent, rounded down: a 3-wide, 2-high shape has cx = 1 and
    // cy = 1, so its top row gets y = 0, its second row y = -1, and column 0 gets x = -1.
    const int cx = width / 2;
    const int cy = height / 2;
    const int cz = depth / 2;
    for (int k = 0; k < depth; ++k)
        for (int i = 0; i < height; ++i)
            for (int j = 0; j < width; ++j) {
                // The text runs layer by layer, row by row, then column by column; text shorter
                // than the cells leaves the remaining cells empty.
                const size_t at = static_cast<size_t>((k * height + i) * width + j);
                if (at >= text.size() || text[at] == ' ')
                    continue;
                Cube c;
                c.x = static_cast<float>(j - cx);
                c.y = static_cast<float>(height - cy - 1 - i);
                c.z = static_cast<float>(k - cz);
                piece.add_cube(c);
            }
    piece.update_bounds();
    return piece;
}

std::vector<std::vector<float>> cube_offsets(const Piece_Base& piece)
{
    std::vector<std::vector<float>> out;
    for (uint32_t i = 0; i < piece.cube_count; ++i)
        out.push_back({piece.cubes[i].x, piece.cubes[i].y, piece.cubes[i].z});
    // The triples are sorted lexicographically, so shapes whose cubes were added in different
    // orders compare equal.
    std::sort(out.begin(), out.end());
    return out;
}

Well_Fixture::Well_Fixture(int32_t width, int32_t height, int32_t depth)
{
    // The profile is set before resize_well, and every slot of binding_sets then points at this
    // fixture's own bindings.
    field.game_profile = test_game_profile(width, height, depth);
    field.resize_well(width, height, depth);
    for (const Binding_Set*& b : field.binding_sets)
        b = &bindings;
    field.set_events(&events);
}

Well_Fixture::Well_Fixture(const std::vector<std::string>& rows, int32_t depth)
    : Well_Fixture(rows.empty() ? 0 : static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size()), depth)
{
    std::map<char, std::vector<Vec3>> cells;
    const int32_t height = static_cast<int32_t>(rows.size());
    for (int32_t i = 0; i < height; ++i)
        for (size_t x = 0; x < rows[i].size(); ++x)
            if (rows[i][x] != '.')
                cells[rows[i][x]].push_back(Vec3(static_cast<float>(x), static_cast<float>(height - 1 - i), 0.0f));
    // std::map visits names in character order, so one landed piece is added for each distinct
    // character, in that order.
    for (const auto& [name, at] : cells)
        pieces[name] = &add_landed(at, Vec3());
}

namespace {

void fill_piece(Piece_Base& piece, const std::vector<Vec3>& offsets, const Vec3& position)
{
    // Clearing cube_count first makes the piece hold exactly these offsets, each with colour 1.
    piece.cube_count = 0;
    for (const Vec3& o : offsets) {
        Cube c;
        c.x = o.x;
        c.y = o.y;
        c.z = o.z;
        c.color = 1;
        piece.add_cube(c);
    }
    // The logical position and the display position start at the same place.
    piece.position = piece.display_position = position;
    piece.update_bounds();
}

} // namespace

Piece& Well_Fixture::add_player(const std::vector<Vec3>& offsets, const Vec3& position)
{
    // The new piece is filled in where it sits in the list, then placed in the field.
    field.player_pieces.emplace_back();
    Piece& p = field.player_pieces.back();
    fill_piece(p, offsets, position);
    field.place_piece(p);
    return p;
}

Piece_Base& Well_Fixture::add_landed(const std::vector<Vec3>& offsets, const Vec3& position)
{
    Piece_Base piece;
    fill_piece(piece, offsets, position);
    // The piece is recentred and marked landed with no lock time left, and the field's stored copy
    // is returned.
    piece.recentre(true);
    piece.landed = 1;
    piece.lock_timer = 0.0f;
    return field.add_landed_piece(piece);
}
