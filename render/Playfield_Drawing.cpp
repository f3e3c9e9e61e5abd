// The drawing of the playfield: order, walls, gauge, guides, pieces, effects, billboards, logo.
#include "render/Playfield_Drawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "settings/Player_Profile.h"
#include "base/Shared_Helpers.h"
#include "game/Game_Driver.h"
#include "game/Game_Effects.h"
#include "game/Playfield.h"
#include "render/Billboard_Drawing.h"
#include "render/Block_Drawing.h"
#include "render/Block_Mesh.h"
#include "render/Gl_Strings.h"
#include "render/Gl_Vertex_Sink.h"
#include "render/World_Textures.h"
#include "render/glFont.h"

namespace {

// OpenGL returns the 16 values column by column. They are copied in that order, then transposed
// for the Matrix4x4 that wall_faces_viewer reads.
Matrix4x4 current_modelview()
{
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Matrix4x4 column_major;
    for (int i = 0; i < 16; ++i)
        column_major.m[i] = m[i];
    return column_major.transposed();
}

// Draws every effect block as an object of its one cube (draw_block_object, the profile's
// block style): the block's size is the cube's drawn value, so a shrinking block fades.
class Gl_Effect_Painter : public Effect_Painter {
public:
    explicit Gl_Effect_Painter(Player_Profile& profile) : context_{profile, 0}, object_(effect_block_object()) {}

    void draw(const SPECIAL_EFFECT1& effect) override
    {
        for (const BLOCK_Object& b : effect.blocks)
            draw_effect_block(context_, object_, b, b.position);
    }
    // Each block is scaled about its own centre: move to the centre, scale by the flash, then draw
    // from -0.5. The cube stays centred as it grows or shrinks.
    void draw(const SPECIAL_EFFECT2& effect) override
    {
        for (const BLOCK_Object& b : effect.blocks) {
            glPushMatrix();
            glTranslatef(b.position.x + 0.5f, b.position.y + 0.5f, b.position.z + 0.5f);
            glScalef(effect.flash, effect.flash, effect.flash);
            draw_effect_block(context_, object_, b, Vec3(-0.5f, -0.5f, -0.5f));
            glPopMatrix();
        }
    }
    // Each block turns about its own position by its x, y and z angles, in degrees, composed in
    // that order.
    void draw(const SPECIAL_EFFECT3& effect) override
    {
        for (const BLOCK_Object& b : effect.blocks) {
            glPushMatrix();
            glTranslatef(b.position.x, b.position.y, b.position.z);
            glRotatef(b.rotation.x, 1, 0, 0);
            glRotatef(b.rotation.y, 0, 1, 0);
            glRotatef(b.rotation.z, 0, 0, 1);
            draw_effect_block(context_, object_, b, Vec3());
            glPopMatrix();
        }
    }

private:
    Block_Context context_;
    Piece_Base object_;
};

} // namespace

void draw_playfields(const Game_Driver& game, Player_Profile& profile, bool hidden, const Name_Lines& names,
                     Block_List_Cache* lists)
{
    if (hidden)
        return;
    const Playfield& field = game.field;
    glPushMatrix();
    // The well is centred on the origin, so a 10x20x10 well moves by (-5, -10, -5); everything
    // below is drawn in the well's own cell units.
    glTranslatef(-0.5f * float(field.grid.width), -0.5f * float(field.grid.height), -0.5f * float(field.grid.depth));
    draw_playfield(field, profile, game.players(), names, lists);
    draw_effect_list(field.effects, profile);
    if (profile.draw_billboards)
        draw_billboards(field.effects.billboards, world_texture_names()[texture_star]);
    glPopMatrix();
}

bool landed_pieces_hide_walls(const Playfield& field, const Player_Profile& profile, bool culling)
{
    const Well_Grid& g = field.grid;
    // The landed cubes can go first only when back faces are culled, walls are drawn, the block
    // style is 3 and the well has depth.
    if (!culling || !profile.draw_well_walls || profile.block_style != 3 || g.depth <= 0)
        return false;
    for (const Piece_Base& piece : field.landed_pieces) {
        // A piece shown rotated cannot be placed by its cells, so any shown rotation answers
        // false.
        if (piece.display_angles.x != 0.0f || piece.display_angles.y != 0.0f || piece.display_angles.z != 0.0f)
            return false;
        // The 3D style draws a piece that is not at rest at 0.8 of its strength.
        if (!piece.landed && field.game_profile.overall_style == style_3d)
            return false;
        for (uint32_t i = 0; i < std::min<uint32_t>(piece.cube_count, uint32_t(piece_max_cubes)); ++i) {
            const Cube& c = piece.cubes[i];
            // A cube that is clearing, or that is drawn smaller than its cell, does not answer for
            // the wall behind it.
            if (c.clearing || c.scale * piece.scale < 1.0f)
                return false;
            const float x = piece.display_position.x + float(cube_cell_coordinate(c.x));
            const float y = piece.display_position.y + float(cube_cell_coordinate(c.y));
            const float z = piece.display_position.z + float(cube_cell_coordinate(c.z));
            // Every cube must lie wholly inside the box. In a 10-wide well, a cube at x 9 ends at
            // 10 and passes; one at 9.5 fails.
            if (x < 0.0f || y < 0.0f || z < 0.0f || x + 1.0f > float(g.width) || y + 1.0f > float(g.height) ||
                z + 1.0f > float(g.depth))
                return false;
        }
    }
    // Also true when there are no landed pieces at all.
    return true;
}

void draw_playfield(const Playfield& field, Player_Profile& profile, uint32_t players, const Name_Lines& names,
                    Block_List_Cache* lists)
{
    const int32_t w = field.grid.width, h = field.grid.height, d = field.grid.depth;
    draw_previews(field, profile, players, names, lists);
    // With back faces culled, the walls that show are the far sides of the well's box: every
    // landed cube inside the box lies in front of them. Opaque cubes drawn first keep the
    // renderer from texturing and blending the wall and its guide lines behind them; what is
    // seen stays the same.
    const bool landed_first = landed_pieces_hide_walls(field, profile, glIsEnabled(GL_CULL_FACE) == GL_TRUE);
    if (landed_first)
        draw_opaque_landed_pieces(field, profile, lists);
    if (profile.draw_well_walls)
        draw_well_walls(w, h, d, world_texture_names()[texture_wall]);
    draw_log_gauge(w, field.settle_wait);
    if (profile.textures) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, world_texture_names()[texture_tile]);
    } else {
        glDisable(GL_TEXTURE_2D);
    }
    draw_well_grid(field, profile, players);
    if (!landed_first)
        draw_landed_pieces(field, profile, lists);
    draw_player_pieces(field, profile, players, lists);
}

void draw_previews(const Playfield& field, Player_Profile& profile, uint32_t players, const Name_Lines& names,
                   Block_List_Cache* lists)
{
    const Block_Context context{profile, field.game_profile.overall_style, lists};
    const float w = float(field.grid.width), h = float(field.grid.height), d = float(field.grid.depth);
    if (profile.draw_previews) {
        glPushMatrix();
        for (size_t i = 0; i < field.piece_queues.size(); ++i) {
            const Piece_Queue& queue = field.piece_queues[i];
            // Each player's column stands beside the one before it.
            if (i > 0)
                glTranslatef(field.piece_queues[i - 1].preview_extent.x + 2.0f, 0, 0);
            glPushMatrix();
            if (field.game_profile.overall_style == style_3d) {
                const Vec3& e = queue.preview_extent;
                // In the 3D style the column is drawn at half size beside the well. For a 10x20x10
                // well with an extent of (4, 4, 4), it moves to (11.25, 18, 4).
                glTranslatef(0.25f * e.x + w + 0.25f, h - 0.5f * e.y, 0.5f * d - 0.25f * e.z);
                glScalef(0.5f, 0.5f, 0.5f);
            }
            draw_piece_queue(context, field, queue, names);
            glPopMatrix();
        }
        glPopMatrix();
    }
    // Drawn only for a single player whose first queue holds pieces: the queue's back piece at
    // (-1, half the well's height, 10).
    if (profile.draw_second_preview && players == 1 && !field.piece_queues.empty() &&
        !field.piece_queues.front().queue.empty())
        draw_block_object_at(context, field.piece_queues.front().queue.back(), -1.0f, 0.5f * h, 10.0f);
}

float queued_piece_scale(float y, int32_t well_height)
{
    // Above the well's top a piece loses a tenth of its size per unit. At the top or below it is
    // 1; 3 units above it is 0.7; 10 or more above it is 0.
    return clampf(1.0f - 0.1f * (y - float(well_height)), 0.0f, 1.0f);
}

int32_t name_line_x(int32_t text_width, int32_t window_width)
{
    // A name that fits inside the 10-pixel margins starts at x 10. A wider one moves left by its
    // overflow: 250 wide in a 240-wide window gives 10 - 30 = -20.
    return 10 - std::clamp(text_width + 20 - window_width, 0, 100000);
}

int32_t name_line_y(int32_t player, int32_t line_height)
{
    // Each player's line is one line height further from 5, and a negative index counts as 0:
    // player 2 with a line height of 16 gets 37.
    return 5 + std::max(player, 0) * line_height;
}

std::string name_line_text(const glFont& font, const std::string& text, int32_t window_width)
{
    // Measures one character at a time from the end and keeps the longest tail that fits 20 pixels
    // less than the window, so the name loses its start.
    const int32_t room = window_width - 20;
    size_t start = text.size();
    int32_t width = 0;
    while (start > 0) {
        const int32_t w = font.text_width(text.substr(start - 1, 1));
        if (width + w > room)
            break;
        width += w;
        --start;
    }
    return text.substr(start);
}

void draw_piece_queue(const Block_Context& context, const Playfield& field, const Piece_Queue& queue, const Name_Lines& names)
{
    // The name is queued as a one-frame popup only when a popup list with a loaded font is given;
    // the pieces are drawn without it too.
    if (names.popups != nullptr && names.popups->font != nullptr) {
        const glFont& font = *names.popups->font;
        const std::string shown = name_line_text(font, queue.name_text, names.window_width);
        const int32_t x = name_line_x(font.text_width(shown), names.window_width);
        show_popup_text(Vec3(float(x), float(name_line_y(queue.player_index, font.line_height())), 0.0f), Vec3(),
                        *names.popups, shown, 0.0f);
    }
    if (queue.queue.empty())
        return;
    const int32_t H = field.grid.height;
    const float column = preview_column(field.grid.width);
    // The column rises while the player's piece stands above the well.
    float lift = 0.0f;
    if (size_t(queue.player_index) < field.player_pieces.size()) {
        const Piece& current = field.player_pieces[size_t(queue.player_index)];
        // The lift starts 2 units below the well's top. A piece whose box top reaches 21 in a well
        // 20 high lifts the column by 3.
        lift = std::max(0.0f, current.position.y + current.box_max.y - float(H) + 2.0f);
    }
    const Piece& next = queue.queue.back();
    // The walk starts from the queue's back piece, the next one, at the well's height plus its
    // control offset and the lift.
    float y = float(H) + next.control_vector.y + lift;
    for (auto it = queue.queue.rbegin(); it != queue.queue.rend(); ++it) {
        const Piece& piece = *it;
        const float s = queued_piece_scale(y, H);
        if (s <= 0.0f)
            break; // every piece above is drawn at size 0 too
        glPushMatrix();
        // The piece's scaled box bottom is put at y, and its x moves from the column by its scaled
        // control offset.
        glTranslatef(column + piece.control_vector.x * s, y - piece.box_min.y * s, 0.0f);
        glScalef(s, s, s);
        draw_block_object(context, piece, context.profile.block_style, 0.0f);
        // The next piece starts above this one's scaled top plus a 2-unit gap, so sizes keep
        // falling as the column rises.
        y += (piece.box_max.y + 2.0f) * s;
        glPopMatrix();
    }
}

void draw_landed_pieces(const Playfield& field, Player_Profile& profile, Block_List_Cache* lists)
{
    const Block_Context context{profile, field.game_profile.overall_style, lists};
    for (const Piece_Base& piece : field.landed_pieces)
        draw_block_object(context, piece, profile.block_style, 0.0f);
}

void draw_opaque_landed_pieces(const Playfield& field, Player_Profile& profile, Block_List_Cache* lists)
{
    // Blending an opaque cube would only give back what it is given.
    const bool blending = glIsEnabled(GL_BLEND) == GL_TRUE;
    // The blend state is read first and restored after, so the caller's setting survives.
    glDisable(GL_BLEND);
    draw_landed_pieces(field, profile, lists);
    if (blending)
        glEnable(GL_BLEND);
}

void draw_player_pieces(const Playfield& field, Player_Profile& profile, uint32_t players,
                        Block_List_Cache* lists)
{
    const Block_Context context{profile, field.game_profile.overall_style, lists};
    // Only the smaller of the player count and the number of player pieces is drawn.
    const uint32_t count = std::min<uint32_t>(players, uint32_t(field.player_pieces.size()));
    // A piece flashes over the lock delay its player's game really uses.
    for (uint32_t i = 0; i < count; ++i)
        draw_player_piece(context, field.player_pieces[i], field.player_lock_delay(i));
    // Each player's own profile shows or hides that player's landing preview.
    for (uint32_t i = 0; i < count; ++i) {
        const Player_Profile& own = field.player_profiles[i] ? *field.player_profiles[i] : profile;
        const Piece& piece = field.player_pieces[i];
        // The ghost shows only once the piece's entry timer has run out.
        if (own.ghost_piece && piece.entry_timer <= 0.0f)
            draw_ghost_piece(context, piece, field);
    }
}

void draw_well_walls(int32_t width, int32_t height, int32_t depth, uint32_t wall_texture)
{
    // The walls stand 0.1 outside the well on every side: a 10-wide well's walls span -0.1 to
    // 10.1.
    const float x0 = -0.1f, y0 = -0.1f, z0 = -0.1f;
    const float x1 = float(width) + 0.1f, y1 = float(height) + 0.1f, z1 = float(depth) + 0.1f;
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, wall_texture);
    glColor4f(0, 0, 0, 0.5f);
    struct Wall {
        float n[3];
        float v[4][3];
    };
    // Each normal points into the well, and each quad is wound to face inwards. With back faces
    // culled, only the far walls show.
    const Wall walls[6] = {
        {{0, 0, 1}, {{x0, y0, z0}, {x1, y0, z0}, {x1, y1, z0}, {x0, y1, z0}}},  // back
        {{1, 0, 0}, {{x0, y0, z1}, {x0, y0, z0}, {x0, y1, z0}, {x0, y1, z1}}},  // left
        {{-1, 0, 0}, {{x1, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x1, y1, z0}}}, // right
        {{0, 0, -1}, {{x1, y0, z1}, {x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}}}, // front
        {{0, 1, 0}, {{x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0}}},  // floor
        {{0, -1, 0}, {{x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}}}, // top
    };
    const float tex[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glBegin(GL_QUADS);
    for (const Wall& wall : walls) {
        glNormal3fv(wall.n);
        for (int i = 0; i < 4; ++i) {
            glTexCoord2fv(tex[i]);
            glVertex3fv(wall.v[i]);
        }
    }
    glEnd();
}

void draw_log_gauge(int32_t width, float waiting_time)
{
    // The gauge stands 0.75 right of the well at depth 0.5. Its ticks sit at 8 ln(i) for i from 1
    // to 20: the first at 0, the last near 24.
    const float x = float(width) + 0.75f, z = 0.5f;
    glDisable(GL_TEXTURE_2D);
    glColor4f(0, 0, 1, 0.8f);
    glBegin(GL_LINES);
    for (int i = 1; i <= 20; ++i) {
        const float y = 8.0f * std::log(float(i));
        glVertex3f(x - 0.25f, y, z);
        glVertex3f(x + 0.25f, y, z);
    }
    glVertex3f(x, 0, z);
    // The pole reaches 8 ln 21, about 24.4, just above the last tick.
    glVertex3f(x, 8.0f * std::log(21.0f), z);
    glEnd();
    if (waiting_time > 0.0f) {
        Gl_Vertex_Sink sink;
        sink.begin(Primitive::quads);
        // The bar's height uses the ticks' scale, 8 ln(wait + 1): a wait of 1 reaches the i = 2
        // tick at about 5.5.
        emit_box_quads(sink, x - 0.25f, 0, 0.25f, x + 0.25f, 8.0f * std::log(waiting_time + 1.0f), 0.75f);
        sink.end();
    }
    glEnable(GL_TEXTURE_2D);
}

bool wall_faces_viewer(const Matrix4x4& m, const Vec3& point, const Vec3& inward_normal)
{
    Matrix4x4 r = m;
    // Clearing the translation leaves the linear part, which turns the normal; the point itself is
    // transformed in full.
    r(0, 3) = r(1, 3) = r(2, 3) = 0.0f;
    const Vec3 q = m.transform_point(point);
    // A point at the eye gives no direction, so it counts as not facing the viewer.
    if (q.length() == 0.0f)
        return false;
    // In eye space the eye is at the origin, so q runs from the eye to the wall. The wall faces
    // the viewer when its turned inward normal points back at the eye, i.e. a dot of 0 or below.
    return normalize(q).dot(r.transform_point(inward_normal)) <= 0.0f;
}

void emit_wall_grid(Vertex_Sink& sink, const Matrix4x4& m, int32_t W, int32_t H, int32_t D)
{
    const float w = float(W), h = float(H), d = float(D);
    const bool back = wall_faces_viewer(m, {0, 0, 0}, {0, 0, 1});
    const bool front = wall_faces_viewer(m, {0, 0, d}, {0, 0, -1});
    const bool left = wall_faces_viewer(m, {0, 0, 0}, {1, 0, 0});
    const bool right = wall_faces_viewer(m, {w, 0, 0}, {-1, 0, 0});
    const bool top = wall_faces_viewer(m, {0, h, 0}, {0, -1, 0});
    const bool floor = wall_faces_viewer(m, {0, 0, 0}, {0, 1, 0});
    // Lines are emitted only for walls facing the viewer, so the grid shows on the far walls.
    auto line = [&](bool on, float ax, float ay, float az, float bx, float by, float bz) {
        if (!on)
            return;
        sink.vertex(ax, ay, az);
        sink.vertex(bx, by, bz);
    };
    sink.begin(Primitive::lines);
    // Lines at each integer height go round the side walls; the next two loops add the depth and
    // width lines. A 10x20x10 well runs 21, 11 and 11 steps.
    for (int32_t j = 0; j <= H; ++j) {
        const float y = float(j);
        line(back, 0, y, 0, w, y, 0);
        line(front, 0, y, d, w, y, d);
        line(left, 0, y, 0, 0, y, d);
        line(right, w, y, 0, w, y, d);
    }
    for (int32_t j = 0; j <= D; ++j) {
        const float z = float(j);
        line(floor, 0, 0, z, w, 0, z);
        line(top, 0, h, z, w, h, z);
        line(left, 0, 0, z, 0, h, z);
        line(right, w, 0, z, w, h, z);
    }
    for (int32_t j = 0; j <= W; ++j) {
        const float x = float(j);
        line(floor, x, 0, 0, x, 0, d);
        line(top, x, h, 0, x, h, d);
        line(back, x, 0, 0, x, h, 0);
        line(front, x, 0, d, x, h, d);
    }
    sink.end();
}

void draw_well_grid(const Playfield& field, const Player_Profile& profile, uint32_t players)
{
    const int32_t W = field.grid.width, H = field.grid.height, D = field.grid.depth;
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    Gl_Vertex_Sink sink;
    if (profile.guide_lines == 2) {
        // A flat well gets its whole grid in one plane at z 0.5, half transparent, with no facing
        // tests.
        if (D == 0) {
            glColor4f(0, 0, 0, 0.5f);
            sink.begin(Primitive::lines);
            for (int32_t y = 0; y <= H; ++y) {
                sink.vertex(0, float(y), 0.5f);
                sink.vertex(float(W), float(y), 0.5f);
            }
            for (int32_t x = 0; x <= W; ++x) {
                sink.vertex(float(x), 0, 0.5f);
                sink.vertex(float(x), float(H), 0.5f);
            }
            sink.end();
        } else {
            glColor4f(0, 0, 0, 1);
            // The modelview is read here, inside draw_playfields' centring translation, so the
            // facing tests see the well as drawn.
            emit_wall_grid(sink, current_modelview(), W, H, D);
        }
    } else if (profile.guide_lines == 1) {
        // Mode 1 draws one white line per player, from the piece's cell centre straight down to
        // the floor at z 0.1.
        glColor4f(1, 1, 1, 1);
        sink.begin(Primitive::lines);
        const uint32_t count = std::min<uint32_t>(players, uint32_t(field.player_pieces.size()));
        for (uint32_t i = 0; i < count; ++i) {
            const Vec3 p = field.player_pieces[i].position + Vec3(0.5f, 0.5f, 0.5f);
            sink.vertex(p.x, p.y, 0.1f);
            sink.vertex(p.x, 0, 0.1f);
        }
        sink.end();
    }
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
}

void draw_effect_list(const Game_Effects& effects, Player_Profile& profile)
{
    Gl_Effect_Painter painter(profile);
    // Null entries and effects still waiting out their start delay are skipped; the rest draw
    // themselves through the painter.
    for (const auto& effect : effects.effects)
        if (effect && effect->start_delay <= 0.0f)
            effect->draw(painter);
}

void draw_opengl_logo(uint32_t logo_texture)
{
    // The modelview is reset, so the quad's corners (10, 10) to (110, 60) are taken as they stand
    // under the current projection.
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, logo_texture);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The scene's textures blend with the colour, which would show the picture in inverse
    // colours: the logo shows its own.
    GLint texture_env = GL_MODULATE;
    // The previous texture mode is read first and put back after the quad.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &texture_env);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2f(10, 10);
    glTexCoord2f(1, 0);
    glVertex2f(110, 10);
    glTexCoord2f(1, 1);
    glVertex2f(110, 60);
    glTexCoord2f(0, 1);
    glVertex2f(10, 60);
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, texture_env);
}
