// The meshes of cubes and pieces: the joined bevelled solid, its outline, boxes and the per-cube
// styles.
//
// Geometry is written in a cell's local frame (0..1 per axis) with "mirrored" coordinates: a
// point is set along a direction (axis and sign), t = 1 meaning the cell's side in that
// direction. One description of a face, strip, chamfer or corner thus serves all its mirror
// images. Winding comes from the outward normal: every flat piece is turned counter-clockwise
// as seen from outside, as back-face culling wants.
#include "render/Block_Mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "settings/Player_Profile.h"
#include "base/Vec3.h"
#include "game/Cube.h"
#include "game/Piece_Base.h"
#include "render/Cube_Lookup.h"

namespace {

constexpr float diagonal = 0.7071f;
constexpr float outline_push = 0.005f;

struct Dir {
    int axis; // 0 x, 1 y, 2 z
    int sign; // +1 or -1
};

Dir operator-(Dir d)
{
    return {d.axis, -d.sign};
}

Vec3 unit(Dir d)
{
    Vec3 v;
    (d.axis == 0 ? v.x : d.axis == 1 ? v.y : v.z) = float(d.sign);
    return v;
}

// A point of the cell in local coordinates.
struct Local {
    float v[3] = {0.5f, 0.5f, 0.5f};

    // t along the direction: 0 at the cell's side opposite it, 1 at its side.
    Local& set(Dir d, float t)
    {
        v[d.axis] = d.sign > 0 ? t : 1.0f - t;
        return *this;
    }
    Vec3 vec() const { return {v[0], v[1], v[2]}; }
};

Local at(Dir a, float ta, Dir b, float tb, Dir c, float tc)
{
    Local p;
    p.set(a, ta).set(b, tb).set(c, tc);
    return p;
}

// The neighbour in the direction of the offsets, from the 14 flags; asking for a cell outside
// them is a programming error.
bool has(const Neighbours& n, int dx, int dy, int dz)
{
    const int nonzero = (dx != 0) + (dy != 0) + (dz != 0);
    if (nonzero == 1) {
        if (dx != 0)
            return n[dx < 0 ? 0 : 1];
        if (dy != 0)
            return n[dy < 0 ? 2 : 3];
        return n[dz < 0 ? 4 : 5];
    }
    if (nonzero == 2 && dz == 0)
        return n[dx < 0 ? (dy < 0 ? 6 : 7) : (dy > 0 ? 8 : 9)];
    if (nonzero == 2 && dx == 0)
        return n[dy < 0 ? (dz > 0 ? 10 : 13) : (dz > 0 ? 11 : 12)];
    assert(!"neighbour outside the flags");
    return false;
}

bool has(const Neighbours& n, Dir a)
{
    int d[3] = {0, 0, 0};
    d[a.axis] = a.sign;
    return has(n, d[0], d[1], d[2]);
}

bool has(const Neighbours& n, Dir a, Dir b)
{
    int d[3] = {0, 0, 0};
    d[a.axis] += a.sign;
    d[b.axis] += b.sign;
    return has(n, d[0], d[1], d[2]);
}

Dir third(Dir a, Dir b)
{
    return {3 - a.axis - b.axis, 1};
}

// Emits through one cell's origin, turning every piece counter-clockwise about its normal.
class Cell_Emitter {
public:
    Cell_Emitter(Vertex_Sink& sink, float x, float y, float z) : sink_(sink), origin_(x, y, z) {}

    // Colour set before every corner (the chamfers), or only once by the caller.
    void set_corner_color(const float* rgba) { corner_color_ = rgba; }

    void triangle(Local a, Local b, Local c, const Vec3& normal)
    {
        if ((b.vec() - a.vec()).cross(c.vec() - a.vec()).dot(normal) < 0.0f)
            std::swap(b, c);
        sink_.normal(normal.x, normal.y, normal.z);
        put(a);
        put(b);
        put(c);
    }
    // A quad as the triangles (a, b, c) and (a, c, d).
    void quad_triangles(Local a, Local b, Local c, Local d, const Vec3& normal)
    {
        if ((b.vec() - a.vec()).cross(c.vec() - a.vec()).dot(normal) < 0.0f)
            std::swap(b, d);
        sink_.normal(normal.x, normal.y, normal.z);
        put(a);
        put(b);
        put(c);
        put(a);
        put(c);
        put(d);
    }
    void line(Local a, Local b)
    {
        put(pushed(a));
        put(pushed(b));
    }

private:
    static Local pushed(Local p)
    {
        for (float& t : p.v)
            t += t < 0.5f ? -outline_push : outline_push;
        return p;
    }
    void put(const Local& p)
    {
        if (corner_color_ != nullptr)
            sink_.color(corner_color_);
        sink_.vertex(origin_.x + p.v[0], origin_.y + p.v[1], origin_.z + p.v[2]);
    }

    Vertex_Sink& sink_;
    Vec3 origin_;
    const float* corner_color_ = nullptr;
};

// How the strips of a face behave toward one in-plane direction.
struct Strip_Rule {
    bool extend; // its ends reach the cell's side where the neighbour across and the diagonal exist
    bool notch;  // a notch triangle where the neighbour across exists and the diagonal does not
};

// One face with its in-plane axes U and V and the rules toward -U, +U, -V, +V.
struct Face {
    Dir f;
    Dir u;
    Dir v;
    Strip_Rule toward[4];
};

constexpr Strip_Rule plain{false, false};
constexpr Strip_Rule notched{false, true};
constexpr Strip_Rule reaching{true, true};

const Dir px{0, 1}, nx{0, -1}, py{1, 1}, ny{1, -1}, pz{2, 1}, nz{2, -1};

// In the order +z, -z, -x, +x, +y, -y.
const Face faces[6] = {
    {pz, px, py, {notched, notched, reaching, reaching}},
    {nz, px, py, {notched, notched, reaching, reaching}},
    {nx, py, pz, {plain, plain, plain, plain}},
    {px, py, pz, {plain, notched, reaching, reaching}},
    {py, px, pz, {plain, plain, plain, plain}},
    {ny, px, pz, {plain, plain, plain, plain}},
};

// The chamfers in their order: the two faces that each joins.
const Dir chamfers[12][2] = {
    {nx, pz}, {px, pz}, {py, pz}, {ny, pz}, {px, nz}, {nx, nz},
    {ny, nz}, {py, nz}, {nx, py}, {px, py}, {px, ny}, {nx, ny},
};

// A strip's direction and the in-plane direction across its ends.
struct Strip {
    Dir s;
    Dir e;
    Strip_Rule rule;
};

void strips_of(const Face& face, Strip out[4])
{
    out[0] = {-face.u, face.v, face.toward[0]};
    out[1] = {face.u, face.v, face.toward[1]};
    out[2] = {-face.v, face.u, face.toward[2]};
    out[3] = {face.v, face.u, face.toward[3]};
}

// Where a strip ends toward end direction e: at the cell's side when it reaches there.
float strip_end(const Neighbours& n, const Strip& strip, Dir e, float b)
{
    return strip.rule.extend && has(n, e) && has(n, strip.s, e) ? 1.0f : 1.0f - b;
}

bool notch_at(const Neighbours& n, const Strip& strip, Dir e)
{
    return strip.rule.notch && has(n, e) && !has(n, strip.s, e);
}

// The notch triangle of a strip of face f toward s, at its end toward e.
void notch_points(Dir f, Dir s, Dir e, float b, Local& apex, Local& inner, Local& outer)
{
    apex = at(f, 1.0f - b, s, 1.0f, e, 1.0f);
    inner = at(f, 1.0f, s, 1.0f - b, e, 1.0f - b);
    outer = at(f, 1.0f, s, 1.0f, e, 1.0f - b);
}

Vec3 diagonal_normal(Dir a, Dir b)
{
    return (unit(a) + unit(b)) * diagonal;
}

// The four corners of a chamfer that is present (both its faces' neighbours absent), in order:
// along face a's edge from its -c end to its +c end, then back along face c2's edge. Along its
// edge axis c it ends at the cell's side where the neighbour along it exists.
bool chamfer_corners(const Neighbours& n, const Dir pair[2], float b, Local corners[4])
{
    const Dir a = pair[0], c2 = pair[1];
    if (has(n, a) || has(n, c2))
        return false;
    const Dir c = third(a, c2);
    const float low = has(n, -c) ? 1.0f : 1.0f - b; // toward -c
    const float high = has(n, c) ? 1.0f : 1.0f - b; // toward +c
    corners[0] = at(a, 1, c2, 1 - b, -c, low);
    corners[1] = at(a, 1, c2, 1 - b, c, high);
    corners[2] = at(a, 1 - b, c2, 1, c, high);
    corners[3] = at(a, 1 - b, c2, 1, -c, low);
    return true;
}

} // namespace

float pulse_size(const Cube& cube)
{
    if (cube.clearing)
        return (std::tanh(3.0f * std::sin(30.0f * cube.clear_timer)) + 1.0f) * cube.scale * 0.5f;
    return cube.scale;
}

void set_entry_color(Vertex_Sink& sink, Profile_Colors& colors, int entry, float alpha)
{
    if (entry < 0 || entry >= profile_color_count)
        return;
    colors.rgba[entry][3] = alpha;
    sink.color(colors.rgba[entry]);
}

void emit_joined_solid(Vertex_Sink& sink, Profile_Colors& colors, float x, float y, float z,
                       const Neighbours& n, float b, int color_entry, float alpha)
{
    if (color_entry < 0 || color_entry >= profile_color_count)
        return;
    set_entry_color(sink, colors, color_entry, alpha);
    Cell_Emitter out(sink, x, y, z);
    const bool bevelled = b > 0.0f;

    for (const Face& face : faces) {
        if (has(n, face.f))
            continue;
        const Vec3 normal = unit(face.f);
        out.quad_triangles(at(face.f, 1, face.u, b, face.v, b), at(face.f, 1, face.u, 1 - b, face.v, b),
                           at(face.f, 1, face.u, 1 - b, face.v, 1 - b), at(face.f, 1, face.u, b, face.v, 1 - b),
                           normal);
        if (!bevelled)
            continue;
        Strip strips[4];
        strips_of(face, strips);
        for (const Strip& strip : strips) {
            if (!has(n, strip.s))
                continue;
            const float low = strip_end(n, strip, -strip.e, b);
            const float high = strip_end(n, strip, strip.e, b);
            out.quad_triangles(at(face.f, 1, strip.s, 1 - b, -strip.e, low), at(face.f, 1, strip.s, 1, -strip.e, low),
                               at(face.f, 1, strip.s, 1, strip.e, high), at(face.f, 1, strip.s, 1 - b, strip.e, high),
                               normal);
            for (Dir e : {-strip.e, strip.e}) {
                if (!notch_at(n, strip, e))
                    continue;
                Local apex, inner, outer;
                notch_points(face.f, strip.s, e, b, apex, inner, outer);
                out.triangle(outer, inner, apex, diagonal_normal(face.f, e));
            }
        }
    }
    if (!bevelled)
        return;

    out.set_corner_color(colors.rgba[color_entry]);
    for (const auto& pair : chamfers) {
        Local q[4];
        if (chamfer_corners(n, pair, b, q))
            out.quad_triangles(q[0], q[1], q[2], q[3], diagonal_normal(pair[0], pair[1]));
    }
    out.set_corner_color(nullptr);

    for (int sz : {1, -1})
        for (int sy : {1, -1})
            for (int sx : {1, -1}) {
                const Dir dx{0, sx}, dy{1, sy}, dz{2, sz};
                if (has(n, dx) || has(n, dy) || has(n, dz))
                    continue;
                out.triangle(at(dx, 1 - b, dy, 1 - b, dz, 1), at(dx, 1, dy, 1 - b, dz, 1 - b),
                             at(dx, 1 - b, dy, 1, dz, 1 - b), Vec3(float(sx), float(sy), float(sz)) * diagonal);
            }
}

void emit_joined_outline(Vertex_Sink& sink, Profile_Colors& colors, float x, float y, float z,
                         const Neighbours& n, float b, float alpha)
{
    set_entry_color(sink, colors, flash_color_entry, alpha);
    Cell_Emitter out(sink, x, y, z);

    // Where a face centre meets a chamfer: the chamfer's two long edges.
    for (const auto& pair : chamfers) {
        Local q[4];
        if (!chamfer_corners(n, pair, b, q))
            continue;
        out.line(q[0], q[1]);
        out.line(q[3], q[2]);
    }
    // The notches and corners of the +z and -z faces.
    for (int fi = 0; fi < 2; ++fi) {
        const Face& face = faces[fi];
        if (has(n, face.f))
            continue;
        Strip strips[4];
        strips_of(face, strips);
        for (const Strip& strip : strips) {
            if (!has(n, strip.s))
                continue;
            for (Dir e : {-strip.e, strip.e}) {
                if (!notch_at(n, strip, e))
                    continue;
                Local apex, inner, outer;
                notch_points(face.f, strip.s, e, b, apex, inner, outer);
                const Vec3 normal = diagonal_normal(face.f, e);
                sink.normal(normal.x, normal.y, normal.z);
                out.line(apex, inner);
                out.line(apex, outer);
            }
        }
        for (int sy : {1, -1})
            for (int sx : {1, -1}) {
                const Dir dx{0, sx}, dy{1, sy};
                if (has(n, dx) || has(n, dy))
                    continue;
                const Local p = at(dx, 1 - b, dy, 1 - b, face.f, 1), q = at(dx, 1, dy, 1 - b, face.f, 1 - b),
                            r = at(dx, 1 - b, dy, 1, face.f, 1 - b);
                const Vec3 normal = Vec3(float(sx), float(sy), float(face.f.sign)) * diagonal;
                sink.normal(normal.x, normal.y, normal.z);
                out.line(p, q);
                out.line(q, r);
                out.line(r, p);
            }
    }
}

void emit_box_quads(Vertex_Sink& sink, float x0, float y0, float z0, float x1, float y1, float z1)
{
    // +z, -z, +y, -y, +x, -x, each counter-clockwise from outside.
    const float q[6][4][3] = {
        {{x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}},
        {{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}},
        {{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}},
        {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}},
        {{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}},
        {{x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}},
    };
    const float normals[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (int f = 0; f < 6; ++f) {
        sink.normal(normals[f][0], normals[f][1], normals[f][2]);
        for (const auto& v : q[f])
            sink.vertex(v[0], v[1], v[2]);
    }
}

void emit_cube_outline(Vertex_Sink& sink, float x, float y, float z)
{
    const float X = x + 1, Y = y + 1, Z = z + 1;
    const float v[16][3] = {
        {x, y, Z}, {X, y, Z}, {X, Y, Z}, {x, Y, Z}, {x, y, Z}, {x, y, z}, {x, Y, z}, {x, Y, Z},
        {x, Y, z}, {X, Y, z}, {X, Y, Z}, {X, Y, z}, {X, y, z}, {X, y, Z}, {X, y, z}, {x, y, z},
    };
    for (const auto& p : v)
        sink.vertex(p[0], p[1], p[2]);
}

namespace {

// The bevelled cube of the per-cube styles: 26 flat pieces (6 faces, 12 edges, 8 corners, the
// corners as quads with a repeated point) inside a quad batch, centred in the cell, of side s.
void emit_bevelled_cube(Vertex_Sink& sink, float x, float y, float z, float s)
{
    const float b = 0.15f * s;
    const float lo = 0.5f - 0.5f * s, hi = 0.5f + 0.5f * s;
    auto coord = [&](float t) { return lo + t * (hi - lo); }; // 0..1 of the cube to the cell
    const float inset = s > 0.0f ? b / s : 0.0f;
    auto put = [&](const Local& p, const Vec3& normal) {
        // Texture coordinates from the two axes the normal leans on least.
        const float ax = std::fabs(normal.x), ay = std::fabs(normal.y), az = std::fabs(normal.z);
        const float sc = ax >= ay && ax >= az ? p.v[1] : p.v[0];
        const float tc = az >= ax && az >= ay ? p.v[1] : p.v[2];
        sink.tex_coord(sc, tc);
        sink.vertex(x + coord(p.v[0]), y + coord(p.v[1]), z + coord(p.v[2]));
    };
    auto quad = [&](Local a, Local b2, Local c, Local d, const Vec3& normal) {
        if ((b2.vec() - a.vec()).cross(c.vec() - a.vec()).dot(normal) < 0.0f)
            std::swap(b2, d);
        sink.normal(normal.x, normal.y, normal.z);
        put(a, normal);
        put(b2, normal);
        put(c, normal);
        put(d, normal);
    };
    const float i0 = inset, i1 = 1.0f - inset;
    for (const Face& face : faces)
        quad(at(face.f, 1, face.u, i0, face.v, i0), at(face.f, 1, face.u, i1, face.v, i0),
             at(face.f, 1, face.u, i1, face.v, i1), at(face.f, 1, face.u, i0, face.v, i1), unit(face.f));
    const float edge = 0.57735f;
    for (const auto& pair : chamfers) {
        const Dir a = pair[0], c2 = pair[1], c = third(a, c2);
        quad(at(a, 1, c2, i1, -c, i1), at(a, 1, c2, i1, c, i1), at(a, i1, c2, 1, c, i1), at(a, i1, c2, 1, -c, i1),
             diagonal_normal(a, c2));
    }
    for (int sz : {1, -1})
        for (int sy : {1, -1})
            for (int sx : {1, -1}) {
                const Dir dx{0, sx}, dy{1, sy}, dz{2, sz};
                const Local p = at(dx, i1, dy, i1, dz, 1), q = at(dx, 1, dy, i1, dz, i1), r = at(dx, i1, dy, 1, dz, i1);
                quad(p, q, r, r, Vec3(float(sx), float(sy), float(sz)) * edge);
            }
}

} // namespace

void draw_styled_cube(Vertex_Sink& sink, Profile_Colors& colors, const Cube& cube, float x, float y, float z,
                      int style, int sphere_detail)
{
    if (cube.color == 0 || cube.color >= uint32_t(profile_color_count) || style < 0 || style >= 8)
        return;
    set_entry_color(sink, colors, int(cube.color), pulse_size(cube));
    switch (style) {
    case 0: {
        const float e = 0.95f;
        const float v[8][2] = {{x, y}, {x + e, y}, {x + e, y}, {x + e, y + e},
                               {x + e, y + e}, {x, y + e}, {x, y + e}, {x, y}};
        for (const auto& p : v)
            sink.vertex(p[0], p[1], z);
        break;
    }
    case 1:
        sink.normal(0, 0, 1);
        sink.vertex(x, y, z);
        sink.vertex(x + 1, y, z);
        sink.vertex(x + 1, y + 1, z);
        sink.vertex(x, y + 1, z);
        break;
    case 2:
        emit_box_quads(sink, x, y, z, x + 1, y + 1, z + 1);
        break;
    case 3:
        emit_bevelled_cube(sink, x, y, z, cube.scale);
        break;
    case 4:
    case 5: {
        const int slices = sphere_detail > 2 ? sphere_detail : 3;
        sink.sphere(x, y, z, 0.5f, slices, std::max(2, int(float(slices) * 0.5f)));
        break;
    }
    case 6:
        break;
    case 7:
        sink.vertex(0, 0, 0);
        break;
    default:
        break;
    }
}

Neighbours neighbours_in_lookup(const Cube_Lookup& lookup, int x, int y, int z)
{
    const int offsets[solid_neighbour_count][3] = {
        {-1, 0, 0}, {1, 0, 0},  {0, -1, 0}, {0, 1, 0},  {0, 0, -1}, {0, 0, 1},  {-1, -1, 0},
        {-1, 1, 0}, {1, 1, 0},  {1, -1, 0}, {0, -1, 1}, {0, 1, 1},  {0, 1, -1}, {0, -1, -1},
    };
    Neighbours n{};
    for (int i = 0; i < solid_neighbour_count; ++i)
        n[size_t(i)] = lookup.at(Cell_Index{x + offsets[i][0], y + offsets[i][1], z + offsets[i][2]}) != nullptr;
    return n;
}

int cube_cell_coordinate(float offset)
{
    return int(std::lround(offset));
}

void emit_block_object(Vertex_Sink& sink, Profile_Colors& colors, const Piece_Base& object,
                       const Cube_Lookup& lookup, const Block_Style& style)
{
    const uint32_t count = std::min<uint32_t>(object.cube_count, uint32_t(piece_max_cubes));
    // The neighbours around the cube's cell in the lookup, as the lookup itself placed it.
    auto neighbours_of = [&lookup](const Cube& cube) {
        Cell_Index cell;
        return lookup.cell_of(cube, cell) ? neighbours_in_lookup(lookup, cell.x, cell.y, cell.z) : Neighbours{};
    };

    if (style.style == 3) {
        sink.begin(Primitive::triangles);
        for (uint32_t i = 0; i < count; ++i) {
            const Cube& cube = object.cubes[i];
            const float v = pulse_size(cube);
            int entry = int(cube.color);
            float alpha = v * style.alpha_factor * (1.0f - 0.65f * style.flash);
            if (style.flash >= 0.85f) {
                entry = flash_color_entry;
                alpha = v;
            }
            emit_joined_solid(sink, colors, float(cube_cell_coordinate(cube.x)), float(cube_cell_coordinate(cube.y)),
                              float(cube_cell_coordinate(cube.z)), neighbours_of(cube), style.bevel, entry, alpha);
        }
        sink.end();
    } else if (style.style == 2) {
        sink.begin(Primitive::quads);
        for (uint32_t i = 0; i < count; ++i) {
            const Cube& cube = object.cubes[i];
            // Each cube at its own depth: boxes of a deep well's pieces must not fall onto one layer.
            draw_styled_cube(sink, colors, cube, std::trunc(cube.x), std::trunc(cube.y), std::trunc(cube.z), 2, 0);
        }
        sink.end();
    } else {
        sink.begin(Primitive::lines);
        for (uint32_t i = 0; i < count; ++i) {
            const Cube& cube = object.cubes[i];
            emit_joined_outline(sink, colors, float(cube_cell_coordinate(cube.x)), float(cube_cell_coordinate(cube.y)),
                                float(cube_cell_coordinate(cube.z)), neighbours_of(cube), style.bevel, 1.0f);
        }
        sink.end();
    }
}
