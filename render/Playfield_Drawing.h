#pragma once
// The drawing of the running game's playfield in the 3D pass, in its fixed order: the piece
// previews, the extra preview, the well's walls, the gauge beside the well, the tile texture,
// the guide lines or grid, the landed pieces, the players' pieces and their landing previews,
// then the block effects and the star billboards, all with the well centred on the origin.
// Also the small logo of the 2D pass. The game is only read.

#include <cstdint>
#include <string>

#include "base/Matrix4x4.h"
#include "base/Vec3.h"
#include "game/Special_Effects.h"

class glFont;
struct Player_Profile;
class Game_Effects;
class Game_Driver;
class Gl_Strings;
class Piece_Queue;
class Playfield;
class Vertex_Sink;
struct Block_Context;
class Block_List_Cache;

// Where the piece queues' name lines go: the popup list, whose font measures them, and the width
// of the window they are placed in. Without a list no names are shown.
struct Name_Lines {
    Gl_Strings* popups = nullptr;
    int32_t window_width = 0;
};

// Draws the driver's playfield, its effects and (when the profile shows them) its billboards.
// A hidden game draws nothing.
void draw_playfields(const Game_Driver& game, Player_Profile& profile, bool hidden, const Name_Lines& names = {},
                     Block_List_Cache* lists = nullptr);
// The previews, the well and its pieces, uncentred (cell (0, 0, 0) at the origin).
void draw_playfield(const Playfield& field, Player_Profile& profile, uint32_t players, const Name_Lines& names = {},
                    Block_List_Cache* lists = nullptr);
// Every player's queue of coming pieces (when the profile shows them) and, with one player, the
// extra preview: the next piece once more, large, left of the well and nearer the viewer.
void draw_previews(const Playfield& field, Player_Profile& profile, uint32_t players, const Name_Lines& names,
                   Block_List_Cache* lists = nullptr);
// One player's queue: the names of the pieces handed out so far as a one-frame text along the
// bottom of the window, and the queued pieces in a column above the middle of the well, the next
// one lowest and at full size, each higher one smaller, none from 10 cells above the well's top.
// The column rises while the player's piece stands above the well.
void draw_piece_queue(const Block_Context& context, const Playfield& field, const Piece_Queue& queue, const Name_Lines& names);
// The size at which a queued piece is drawn at height y in a well of height H: 1 at the top of
// the well, 0 from 10 cells above it.
float queued_piece_scale(float y, int32_t well_height);
// Where the name line starts: 10 pixels from the left edge, further left only as far as the
// text would otherwise pass 10 pixels before the right edge.
int32_t name_line_x(int32_t text_width, int32_t window_width);
// Where player p's name line stands: 5 pixels above the bottom edge, each later player's one
// line higher, so that the lines of several players stand one above the other.
int32_t name_line_y(int32_t player, int32_t line_height);
// The part of the name text that the name line shows: its last letters, as many as fit between
// 10 pixels from the left edge and 10 pixels before the right edge, so that a long game's line
// stays within the window.
std::string name_line_text(const glFont& font, const std::string& text, int32_t window_width);
// Step 7: the landed pieces.
void draw_landed_pieces(const Playfield& field, Player_Profile& profile, Block_List_Cache* lists = nullptr);
// Step 7 when landed_pieces_hide_walls holds: the same picture without blending.
void draw_opaque_landed_pieces(const Playfield& field, Player_Profile& profile, Block_List_Cache* lists = nullptr);
// Steps 8 and 9: the players' pieces, each flashing over its player's lock delay, and the
// landing previews of the players whose own profile shows them.
void draw_player_pieces(const Playfield& field, Player_Profile& profile, uint32_t players,
                        Block_List_Cache* lists = nullptr);
// Whether the landed pieces may be drawn before the walls with the same picture: back faces
// are culled (only the box's far sides show), the walls are drawn, every landed cube is opaque
// (joined solid style, full size, not clearing, not turning, at rest in the 3D style) and
// inside the well's box.
bool landed_pieces_hide_walls(const Playfield& field, const Player_Profile& profile, bool culling);

void draw_well_walls(int32_t width, int32_t height, int32_t depth, uint32_t wall_texture);
// A logarithmic scale at x = width + 0.75 with a bar for the waiting time in seconds.
void draw_log_gauge(int32_t width, float waiting_time);
void draw_well_grid(const Playfield& field, const Player_Profile& profile, uint32_t players);

// Whether a wall (a point on it and its inward normal) faces the viewer under the row-major
// modelview matrix M: with q = M applied to the point, normalised, and n' = M's rotation applied
// to the normal, q . n' <= 0. A point at the eye does not face it.
bool wall_faces_viewer(const Matrix4x4& modelview, const Vec3& point, const Vec3& inward_normal);
// The grid lines on the walls of a W x H x D well that face the viewer, as line segments.
void emit_wall_grid(Vertex_Sink& sink, const Matrix4x4& modelview, int32_t width, int32_t height, int32_t depth);

// The block effects whose delay is over.
void draw_effect_list(const Game_Effects& effects, Player_Profile& profile);

// The small logo at (10, 10) to (110, 60) in window pixels (inside the 2D pass).
void draw_opengl_logo(uint32_t logo_texture);
