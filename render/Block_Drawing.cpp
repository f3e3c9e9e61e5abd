// Drawing pieces with OpenGL: placement, the block styles, the player's piece and the ghost.
#include "render/Block_Drawing.h"

#include <GL/gl.h>

#include "settings/Player_Profile.h"
#include "game/Piece.h"
#include "game/Playfield.h"
#include "game/Special_Effects.h"
#include "render/Block_List_Cache.h"
#include "render/Block_Mesh.h"
#include "render/Cube_Lookup.h"
#include "render/Gl_Vertex_Sink.h"

namespace {

// The drawing's scratch lookup of one object's cubes (50 x 50 x 50 cells), built on first use.
Cube_Lookup& drawing_lookup()
{
    // One lookup serves every draw and is built on the first call; each emit inserts an object's
    // cubes and removes them again, so the next object's neighbours never include this object's
    // cubes.
    static Cube_Lookup lookup(50, 50, 50);
    return lookup;
}

} // namespace

void draw_block_object(const Block_Context& context, const Piece_Base& object, int32_t style, float flash)
{
    Player_Profile& profile = context.profile;
    glPushMatrix();
    const Vec3& p = object.display_position;
    const Vec3& c = object.pivot;
    // The object turns about its pivot. For example, display position (3, 0, 0) and pivot (1, 1,
    // 0) give a first move of (2.5, -0.5, 0.5) and, after the rotation, a second move of (0.5,
    // 0.5, -0.5); with no rotation the cell origin lands at (3, 0, 0).
    glTranslatef(p.x + 0.5f - c.x, p.y + 0.5f - c.y, p.z + 0.5f - c.z);
    glRotatef(-object.display_angles.z, 0, 0, 1);
    glRotatef(-object.display_angles.y, 0, 1, 0);
    glRotatef(-object.display_angles.x, 1, 0, 0);
    glTranslatef(c.x - 0.5f, c.y - 0.5f, c.z - 0.5f);

    Block_Style how;
    how.style = style;
    how.bevel = profile.bevel;
    how.flash = flash;
    // In overall style 3, an object that has not landed is drawn at 0.8 of its scale as alpha. A
    // landed object, or any object in another overall style, uses its scale unchanged.
    how.alpha_factor = object.scale * (!object.landed && context.overall_style == 3 ? 0.8f : 1.0f);
    // Style 3 keeps lighting and turns texturing off. Style 2 keeps both. Every other style turns
    // both off. The lines after the draw turn them all back on whichever branch ran.
    if (style == 3) {
        glDisable(GL_TEXTURE_2D);
    } else if (style != 2) {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
    }
    auto emit = [&] {
        Cube_Lookup& lookup = drawing_lookup();
        lookup.insert(object);
        Gl_Vertex_Sink sink;
        emit_block_object(sink, profile.colors, object, lookup, how);
        lookup.remove(object);
    };
    // With a cache, emit runs only when no display list replays this mesh yet.
    if (context.lists != nullptr)
        context.lists->draw(profile.colors, object, how, emit);
    else
        emit();
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glPopMatrix();
}

void draw_block_object_at(const Block_Context& context, const Piece_Base& object, float x, float y, float z)
{
    glPushMatrix();
    glTranslatef(x, y, z);
    draw_block_object(context, object, context.profile.block_style, 0.0f);
    glPopMatrix();
}

// The object is marked as landed, so style 3 does not reduce its alpha to 0.8.
Piece_Base effect_block_object()
{
    Piece_Base object;
    object.cube_count = 1;
    object.landed = 1;
    object.update_bounds();
    return object;
}

void draw_effect_block(const Block_Context& context, Piece_Base& object, const BLOCK_Object& block, const Vec3& at)
{
    Cube cube = block.cube;
    // The cube's offsets are zeroed so that display_position alone places it. The count is reset
    // on every call because the scratch object is shared.
    cube.x = cube.y = cube.z = 0.0f;
    object.cube_count = 1;
    object.cubes[0] = cube;
    object.display_position = at;
    draw_block_object(context, object, context.profile.block_style, 0.0f);
}

void draw_player_piece(const Block_Context& context, const Piece& piece, float lock_delay)
{
    const Vec3& d = piece.display_position;
    const float t = piece.lock_timer;
    Gl_Vertex_Sink sink;
    // The lock bar shows only while the piece is landed and its lock timer is running. It is a
    // 0.2-wide column above the piece's top, 10·t tall; for example, t = 0.3 gives 3 units.
    if (piece.landed && t > 0.0f) {
        glDisable(GL_TEXTURE_2D);
        glColor4f(1.0f, 0.6f, 0.6f, 0.5f);
        const float a = d.y + piece.box_max.y + 1.1f;
        sink.begin(Primitive::quads);
        emit_box_quads(sink, d.x + 0.4f, a, d.z + 0.4f, d.x + 0.6f, a + 10.0f * t, d.z + 0.6f);
        sink.end();
        glEnable(GL_TEXTURE_2D);
    }
    const float e = piece.entry_timer;
    if (e > 0.0f) {
        glColor4f(0.5f, 0.5f, 1.0f, 0.8f);
        const float b = d.y + piece.box_min.y;
        sink.begin(Primitive::quads);
        // The entry bar is centred on the piece's middle, 10·e wide, just under its lowest cube.
        emit_box_quads(sink, d.x + 0.5f - 5.0f * e, b - 0.5f, d.z + 0.3f, d.x + 0.5f + 5.0f * e, b - 0.1f, d.z + 0.7f);
        sink.end();
    }
    // The flash rises from 0 to 1 as the lock timer falls from lock_delay to 0. For example,
    // lock_delay 0.5 and t 0.125 give 0.75. A lock_delay that is not positive gives no flash and
    // no division by it.
    const float flash = lock_delay > 0.0f ? 1.0f - t / lock_delay : 0.0f;
    // Style 0 reaches the line branch of emit_block_object, so the border outline is drawn before
    // the body.
    if (context.profile.active_piece_border)
        draw_block_object(context, piece, 0, flash);
    draw_block_object(context, piece, context.profile.block_style, flash);
}

void draw_ghost_piece(const Block_Context& context, const Piece& piece, const Playfield& field)
{
    if (piece.cube_count == 0)
        return;
    // Copying into Piece_Base keeps only the base part. Halving each cube's scale and the object's
    // scale halves both the pulse size and the alpha factor.
    Piece_Base ghost = piece;
    for (uint32_t i = 0; i < ghost.cube_count; ++i)
        ghost.cubes[i].scale = 0.5f;
    ghost.scale = 0.5f;
    ghost.display_position = piece.landing_position(field);
    glPushMatrix();
    draw_block_object(context, ghost, context.profile.block_style, 0.0f);
    glPopMatrix();
}
