// The meshes of cubes and pieces through a recording vertex sink: triangle counts of a lone
// cube and of joined pieces at a few bevels, outward winding, no inner faces or lines, the
// flat top of joined cubes, the notches, the alpha and flash rules and the per-cube styles; the
// cube lookup that finds a cube's neighbours in its piece.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "settings/Player_Profile.h"
#include "game/Piece_Base.h"
#include "render/Block_Mesh.h"
#include "render/Cube_Lookup.h"
#include "tests/Recording_Sink.h"

namespace {

// A piece from cells "x,y,z" of one colour.
Piece_Base piece_of(const std::vector<std::array<int, 3>>& cells, uint32_t color = 3)
{
    Piece_Base p;
    for (const auto& c : cells) {
        Cube cube;
        cube.x = float(c[0]);
        cube.y = float(c[1]);
        cube.z = float(c[2]);
        cube.color = color;
        p.add_cube(cube);
    }
    // update_bounds runs once, after every cube has been added, so whatever it derives covers all
    // the cells.
    p.update_bounds();
    return p;
}

// Each call gives a fresh default table; emit writes alphas into it, so sharing one table between
// cases would carry one case's alpha into the next.
Profile_Colors colors()
{
    Profile_Colors c{};
    c.set_defaults();
    return c;
}

// The sink records what emit produces, and the table it coloured from stays beside it so tests can
// read both afterwards.
struct Mesh {
    Recording_Sink sink;
    Profile_Colors table = colors();
};

// The object's batch through a lookup of its own, as the drawing does it.
void emit(Mesh& mesh, Piece_Base& piece, const Block_Style& style)
{
    // The lookup must hold the piece while emit runs, because joins and notches are found through
    // it. With the mapping shown in the lookup test below, offset 0 lands in the middle cell
    // (index 25 here), so every offset these tests use fits. Removing the piece afterwards leaves
    // the lookup empty again.
    Cube_Lookup lookup(50, 50, 50);
    lookup.insert(piece);
    emit_block_object(mesh.sink, mesh.table, piece, lookup, style);
    lookup.remove(piece);
}

// Style 3 is the triangle mesh; the other fields keep Block_Style's defaults.
Block_Style solid(float bevel)
{
    Block_Style s;
    s.style = 3;
    s.bevel = bevel;
    return s;
}

// The normal comes from the first vertex only. The area is half the length of the edge cross
// product.
struct Triangle {
    Vec3 a, b, c, normal;
    float area() const { return 0.5f * (b - a).cross(c - a).length(); }
};

// Batches that are not triangles are skipped. The remaining vertices are taken three at a time,
// and the bound i + 2 < size drops a trailing one or two; 7 vertices give two triangles.
std::vector<Triangle> triangles(const Recording_Sink& sink)
{
    std::vector<Triangle> out;
    for (const Recorded_Batch& batch : sink.batches) {
        if (batch.primitive != Primitive::triangles)
            continue;
        for (size_t i = 0; i + 2 < batch.vertices.size(); i += 3)
            out.push_back({batch.vertices[i].position, batch.vertices[i + 1].position, batch.vertices[i + 2].position,
                           batch.vertices[i].normal});
    }
    return out;
}

// This counts the axes a normal leans along: a face normal gives 1, a chamfer such as (0.7071, 0,
// 0.7071) gives 2, and a corner gives 3.
int nonzero(const Vec3& v)
{
    return (std::fabs(v.x) > 1e-6f) + (std::fabs(v.y) > 1e-6f) + (std::fabs(v.z) > 1e-6f);
}

// Euclidean distance, so near({0,0,1}, {0,0,1.00005}) holds at the default eps of 1e-4.
bool near(const Vec3& a, const Vec3& b, float eps = 1e-4f)
{
    return (a - b).length() < eps;
}

} // namespace

TEST(Meshes, TriangleCountsOfLoneAndJoinedCubesAtSeveralBevels)
{
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> cells;
        float bevel;
        size_t triangles;
    };
    // Worked counts: a lone bevelled cube has 12 + 24 + 8 = 44. A joined cube has 18 face
    // triangles, 8 chamfers × 2 = 16, and 4 corners, giving 38. At bevel 0, four in a row give 10
    // triangles for each end cube (one face hidden) and 8 for each middle cube (two hidden), which
    // is 36.
    const Case cases[] = {
        // 6 centre squares (12), 12 chamfers (24), 8 corners.
        {"lone cube, bevel 0.15", {{0, 0, 0}}, 0.15f, 44},
        {"lone cube, bevel 0.3", {{0, 0, 0}}, 0.3f, 44},
        // A bevel of 0 is a plain cube whose inner faces are left out.
        {"lone cube, bevel 0", {{0, 0, 0}}, 0.0f, 12},
        // Per cube: 5 faces with 3 strips toward the other (4 + 4 + 2 + 4 + 4), 8 chamfers, 4 corners.
        {"two along x, bevel 0.15", {{0, 0, 0}, {1, 0, 0}}, 0.15f, 2 * 38},
        {"two along y, bevel 0.15", {{0, 0, 0}, {0, 1, 0}}, 0.15f, 2 * 38},
        {"two along z, bevel 0.15", {{0, 0, 0}, {0, 0, 1}}, 0.15f, 2 * 38},
        {"two along x, bevel 0", {{0, 0, 0}, {1, 0, 0}}, 0.0f, 2 * 10},
        {"four in a row, bevel 0", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, 0.0f, 2 * 10 + 2 * 8},
        {"far apart cubes do not join", {{0, 0, 0}, {2, 0, 0}}, 0.15f, 2 * 44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        Piece_Base piece = piece_of(c.cells);
        emit(mesh, piece, solid(c.bevel));
        // All cubes of a piece must come out in a single triangle batch.
        ASSERT_EQ(mesh.sink.batches.size(), 1u);
        EXPECT_EQ(mesh.sink.batches[0].primitive, Primitive::triangles);
        EXPECT_EQ(triangles(mesh.sink).size(), c.triangles);
    }
}

TEST(Meshes, LoneCubeIsAFullyChamferedCubeWoundOutward)
{
    Mesh mesh;
    Piece_Base piece = piece_of({{0, 0, 0}});
    emit(mesh, piece, solid(0.15f));
    const std::vector<Triangle> tris = triangles(mesh.sink);
    // Indexed by nonzero(normal), so slot 0 would collect triangles whose normal is zero.
    int by_kind[4] = {0, 0, 0, 0};
    float face_area = 0.0f;
    for (const Triangle& t : tris) {
        // Counter-clockwise seen from outside: the winding agrees with the normal, and the
        // normal points away from the cube's centre.
        EXPECT_GT((t.b - t.a).cross(t.c - t.a).dot(t.normal), 0.0f);
        EXPECT_GT(((t.a + t.b + t.c) / 3.0f - Vec3(0.5f, 0.5f, 0.5f)).dot(t.normal), 0.0f);
        ++by_kind[nonzero(t.normal)];
        if (nonzero(t.normal) == 1)
            face_area += t.area();
    }
    EXPECT_EQ(by_kind[1], 12); // six centre squares
    EXPECT_EQ(by_kind[2], 24); // twelve chamfer strips
    EXPECT_EQ(by_kind[3], 8);  // eight corner triangles
    // Each centre square has side 1 − 2 × 0.15 = 0.7. Six of them give 6 × 0.49 = 2.94.
    EXPECT_NEAR(face_area, 6 * 0.7f * 0.7f, 1e-4f);
}

TEST(Meshes, JoinedCubesHaveNoInnerFaceAndAFlatTopAcrossTheJoint)
{
    Mesh mesh;
    Piece_Base piece = piece_of({{0, 0, 0}, {1, 0, 0}});
    emit(mesh, piece, solid(0.15f));
    float top_area = 0.0f;
    for (const Triangle& t : triangles(mesh.sink)) {
        // Nothing stands in the plane x = 1 between the cubes.
        const bool in_joint = std::fabs(t.a.x - 1) < 1e-5f && std::fabs(t.b.x - 1) < 1e-5f && std::fabs(t.c.x - 1) < 1e-5f;
        EXPECT_FALSE(in_joint);
        if (near(t.normal, {0, 0, 1}))
            top_area += t.area();
    }
    // The top runs flat from x = b to x = 2 - b.
    EXPECT_NEAR(top_area, (2 - 0.3f) * 0.7f, 1e-4f);
}

TEST(Meshes, TwoByTwoBlockLeavesNoHoleInItsTop)
{
    Mesh mesh;
    Piece_Base piece = piece_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}});
    emit(mesh, piece, solid(0.15f));
    float top = 0.0f, bottom = 0.0f;
    for (const Triangle& t : triangles(mesh.sink)) {
        if (near(t.normal, {0, 0, 1}))
            top += t.area();
        if (near(t.normal, {0, 0, -1}))
            bottom += t.area();
    }
    // Both faces span 0.15 to 1.85 on each axis, giving 2.89. A missing triangle over the centre
    // joint would lower the sum.
    EXPECT_NEAR(top, 1.7f * 1.7f, 1e-4f);
    EXPECT_NEAR(bottom, 1.7f * 1.7f, 1e-4f);
}

TEST(Meshes, InnerCornerOfAnLGetsItsNotchTriangles)
{
    const float b = 0.15f;
    Mesh mesh;
    Piece_Base piece = piece_of({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    emit(mesh, piece, solid(b));
    // This is about 1/√2, the length of each component of a 45-degree unit normal.
    const float d = 0.7071f;
    struct Notch {
        Vec3 corners[3];
        Vec3 normal;
    };
    // The first is the notch of the +z face's strip toward +y at its +x end; the others are its
    // mirror images on the strip toward +x and on the -z face.
    const Notch notches[4] = {
        {{{1 - b, 1, 1}, {1 - b, 1 - b, 1}, {1, 1, 1 - b}}, {d, 0, d}},
        {{{1, 1 - b, 1}, {1 - b, 1 - b, 1}, {1, 1, 1 - b}}, {0, d, d}},
        {{{1 - b, 1, 0}, {1 - b, 1 - b, 0}, {1, 1, b}}, {d, 0, -d}},
        {{{1, 1 - b, 0}, {1 - b, 1 - b, 0}, {1, 1, b}}, {0, d, -d}},
    };
    for (const Notch& notch : notches) {
        int found = 0;
        for (const Triangle& t : triangles(mesh.sink)) {
            int matched = 0;
            for (const Vec3& e : notch.corners)
                matched += near(t.a, e) + near(t.b, e) + near(t.c, e);
            // Three matches mean the triangle's vertices hit the notch's corners. The found == 1
            // check below also rejects a duplicated notch.
            if (matched == 3) {
                ++found;
                EXPECT_TRUE(near(t.normal, notch.normal));
            }
        }
        EXPECT_EQ(found, 1);
    }
}

TEST(Meshes, OutlineOfALoneCubeAndNoLineBetweenJoinedCubes)
{
    Block_Style outline;
    outline.style = 0;
    outline.bevel = 0.15f;
    {
        Mesh mesh;
        Piece_Base piece = piece_of({{0, 0, 0}});
        emit(mesh, piece, outline);
        ASSERT_EQ(mesh.sink.batches.size(), 1u);
        EXPECT_EQ(mesh.sink.batches[0].primitive, Primitive::lines);
        // 24 lines where faces meet chamfers, 8 corner triangles of 3 lines.
        EXPECT_EQ(mesh.sink.batches[0].vertices.size(), 2u * 48u);
        for (const Recorded_Vertex& v : mesh.sink.batches[0].vertices) {
            // Pushed outward: every coordinate at a side or bevel moves 0.005 out.
            for (float c : {v.position.x, v.position.y, v.position.z}) {
                // The four allowed values are 0, 1, 0.15 and 0.85, each moved 0.005 away from the
                // cube's centre at 0.5; for example, 0.15 becomes 0.145.
                const bool known = std::fabs(c + 0.005f) < 1e-5f || std::fabs(c - 1.005f) < 1e-5f ||
                                   std::fabs(c - 0.145f) < 1e-5f || std::fabs(c - 0.855f) < 1e-5f;
                EXPECT_TRUE(known) << c;
            }
            EXPECT_FLOAT_EQ(v.color[3], 1.0f);
        }
    }
    Mesh mesh;
    Piece_Base piece = piece_of({{0, 0, 0}, {1, 0, 0}});
    emit(mesh, piece, outline);
    const std::vector<Recorded_Vertex>& v = mesh.sink.batches[0].vertices;
    // Vertices pair up into lines. A line whose two ends both lie within 0.01 of x = 1 would run
    // along the joint.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        const bool at_joint = std::fabs(v[i].position.x - 1) < 0.01f && std::fabs(v[i + 1].position.x - 1) < 0.01f;
        EXPECT_FALSE(at_joint);
    }
}

TEST(Meshes, AlphaFollowsPulseScaleAndFlash)
{
    struct Case {
        const char* name;
        float flash, factor;
        int entry;
        float alpha;
    };
    // In the last case, a flash of 0.85 switches the colour to flash_color_entry and gives alpha 1
    // even with a factor of 0.8.
    const Case cases[] = {
        {"no flash", 0.0f, 1.0f, 3, 1.0f},
        {"falling in the 3D style", 0.0f, 0.8f, 3, 0.8f},
        {"half flash", 0.5f, 1.0f, 3, 0.675f},
        {"flash colour from 0.85", 0.85f, 0.8f, flash_color_entry, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh mesh;
        Piece_Base piece = piece_of({{0, 0, 0}});
        Block_Style style = solid(0.15f);
        style.flash = c.flash;
        style.alpha_factor = c.factor;
        emit(mesh, piece, style);
        const Recorded_Vertex& v = mesh.sink.batches[0].vertices[0];
        EXPECT_NEAR(v.color[3], c.alpha, 1e-5f);
        // The vertex alpha must equal the table entry's alpha, because emit stores the alpha it
        // uses in the table.
        EXPECT_FLOAT_EQ(mesh.table.rgba[c.entry][3], v.color[3]);
        EXPECT_FLOAT_EQ(v.color[0], mesh.table.rgba[c.entry][0]);
    }
}

TEST(Meshes, LastCubeOfAColourLeavesItsAlphaInTheTable)
{
    Mesh mesh;
    // The cubes are three apart so they do not join. Both use colour 5, so each writes into the
    // same table entry.
    Piece_Base piece = piece_of({{0, 0, 0}, {3, 0, 0}}, 5);
    piece.cubes[0].scale = 0.9f;
    piece.cubes[1].scale = 0.4f;
    emit(mesh, piece, solid(0.15f));
    // The entry ends with 0.4, the scale of the cube at cubes[1], not the 0.9 of the first.
    EXPECT_FLOAT_EQ(mesh.table.rgba[5][3], 0.4f);
}

TEST(Meshes, PulseSizeSwingsWithTheClearTimer)
{
    Cube cube;
    cube.scale = 0.8f;
    EXPECT_FLOAT_EQ(pulse_size(cube), 0.8f);
    cube.clearing = 1;
    const float pi = 3.14159265f;
    // Here 30t = π/2. The expected value is (tanh 3 + 1) × 0.4 ≈ 0.798, and at sin = −1 it is ≈
    // 0.002.
    cube.clear_timer = pi / 60.0f; // sin(30 t) = 1
    EXPECT_NEAR(pulse_size(cube), (std::tanh(3.0f) + 1.0f) * 0.4f, 1e-5f);
    cube.clear_timer = 3.0f * pi / 60.0f; // sin(30 t) = -1
    EXPECT_NEAR(pulse_size(cube), (std::tanh(-3.0f) + 1.0f) * 0.4f, 1e-5f);
}

TEST(Meshes, StyledCubes)
{
    Cube cube;
    cube.color = 2;
    struct Case {
        int style;
        size_t vertices;
        size_t spheres;
    };
    // Styles 4 and 5 give a sphere instead of vertices, styles 6 and 8 give nothing, and style 3
    // gives 26 quads.
    const Case cases[] = {{0, 8, 0}, {1, 4, 0}, {2, 24, 0}, {3, 26 * 4, 0}, {4, 0, 1}, {5, 0, 1},
                          {6, 0, 0}, {7, 1, 0}, {8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Mesh mesh;
        // begin opens batches[0], so the vertex count can be read even when a style emits none.
        mesh.sink.begin(Primitive::quads);
        draw_styled_cube(mesh.sink, mesh.table, cube, 2, 3, 4, c.style, 20);
        EXPECT_EQ(mesh.sink.batches[0].vertices.size(), c.vertices);
        EXPECT_EQ(mesh.sink.spheres.size(), c.spheres);
        if (c.style == 4) {
            // Stacks are half of the 20 slices passed in.
            EXPECT_EQ(mesh.sink.sphere_slices, 20);
            EXPECT_EQ(mesh.sink.sphere_stacks, 10);
            EXPECT_FLOAT_EQ(mesh.sink.sphere_radius, 0.5f);
        }
    }
    // Colour 0 draws nothing in any style.
    cube.color = 0;
    Mesh mesh;
    mesh.sink.begin(Primitive::quads);
    draw_styled_cube(mesh.sink, mesh.table, cube, 0, 0, 0, 2, 20);
    EXPECT_TRUE(mesh.sink.batches[0].vertices.empty());
}

TEST(Meshes, BoxQuadsAreWoundOutward)
{
    Mesh mesh;
    mesh.sink.begin(Primitive::quads);
    // The box spans 1 × 2 × 3 from the origin, so its centre is (0.5, 1, 1.5). Six quads of 4
    // vertices give 24.
    emit_box_quads(mesh.sink, 0, 0, 0, 1, 2, 3);
    const auto& v = mesh.sink.batches[0].vertices;
    ASSERT_EQ(v.size(), 24u);
    for (size_t i = 0; i < 24; i += 4) {
        const Vec3 n = (v[i + 1].position - v[i].position).cross(v[i + 2].position - v[i].position);
        EXPECT_GT(n.dot(v[i].normal), 0.0f);
        EXPECT_GT((v[i].position - Vec3(0.5f, 1, 1.5f)).dot(v[i].normal), 0.0f);
    }
}

TEST(Meshes, BlockStyleTwoKeepsEachCubesDepth)
{
    Mesh mesh;
    Piece_Base piece = piece_of({{0, 0, 0}, {0, 0, 2}});
    Block_Style style;
    style.style = 2;
    emit(mesh, piece, style);
    ASSERT_EQ(mesh.sink.batches[0].primitive, Primitive::quads);
    float max_z = 0;
    for (const Recorded_Vertex& v : mesh.sink.batches[0].vertices)
        max_z = std::max(max_z, v.position.z);
    // A top at 3.0 is the z = 2 cube's own top face (2 + 1), so its depth was not flattened onto
    // the first cube.
    EXPECT_FLOAT_EQ(max_z, 3.0f);
}

TEST(Meshes, CubeOutlineStripTracesAllTwelveEdges)
{
    Mesh mesh;
    mesh.sink.begin(Primitive::line_strip);
    emit_cube_outline(mesh.sink, 1, 2, 3);
    const auto& v = mesh.sink.batches[0].vertices;
    // 16 vertices make 15 unit segments. With only 12 distinct edges, three of the segments
    // retrace an edge.
    ASSERT_EQ(v.size(), 16u);
    std::set<std::string> edges;
    for (size_t i = 0; i + 1 < v.size(); ++i) {
        const Vec3 d = v[i + 1].position - v[i].position;
        EXPECT_NEAR(d.length(), 1.0f, 1e-6f);
        Vec3 a = v[i].position, b = v[i + 1].position;
        // The endpoints of a unit edge differ by 1 on one axis. Swapping so the smaller coordinate
        // sum comes first gives each edge one key whichever way it was walked.
        if (a.x + a.y + a.z > b.x + b.y + b.z)
            std::swap(a, b);
        edges.insert(std::to_string(a.x) + std::to_string(a.y) + std::to_string(a.z) + "-" + std::to_string(b.x) +
                     std::to_string(b.y) + std::to_string(b.z));
    }
    EXPECT_EQ(edges.size(), 12u);
}

TEST(Cube_Lookup, MapsCubesByTheirOffsetsAndEmptiesAgain)
{
    Cube_Lookup lookup(5, 5, 5);
    Piece_Base p;
    for (const Vec3& o : {Vec3(0, 0, 0), Vec3(-2, 1, 0), Vec3(2, 2, -2), Vec3(3, 0, 0)}) {
        Cube c;
        c.x = o.x;
        c.y = o.y;
        c.z = o.z;
        p.add_cube(c);
    }
    p.position = Vec3(7.0f, 9.0f, 0.0f); // the position does not matter
    lookup.insert(p);
    // With extent 5, a cell is the offset plus 2: (0,0,0) maps to (2,2,2), (−2,1,0) to (0,3,2),
    // and (2,2,−2) to (4,4,0).
    EXPECT_EQ(lookup.at({2, 2, 2}), &p.cubes[0]);
    EXPECT_EQ(lookup.at({0, 3, 2}), &p.cubes[1]);
    EXPECT_EQ(lookup.at({4, 4, 0}), &p.cubes[2]);
    Cell_Index outside;
    // Offset 3 maps to 5, past the cells 0 to 4, so cell_of fails and nothing is stored at
    // (5,2,2).
    EXPECT_FALSE(lookup.cell_of(p.cubes[3], outside)); // x = 5 lies past the extent
    EXPECT_EQ(lookup.at({5, 2, 2}), nullptr);
    lookup.remove(p);
    // Removing the piece takes out every cube it inserted, leaving the lookup empty.
    EXPECT_TRUE(lookup.empty());
}
