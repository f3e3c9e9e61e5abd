#pragma once
// Vertex_Sink: where the mesh builders send their primitives. The drawing hands them the
// OpenGL sink (immediate mode); tests hand them a recorder, so that meshes are checked without
// OpenGL.

#include <cstdint>

enum class Primitive : uint8_t { points, lines, line_strip, triangles, quads };

class Vertex_Sink {
public:
    virtual ~Vertex_Sink() = default;

    virtual void begin(Primitive primitive) = 0;
    virtual void end() = 0;
    virtual void normal(float x, float y, float z) = 0;
    virtual void tex_coord(float s, float t) = 0;
    virtual void color(const float rgba[4]) = 0;
    virtual void vertex(float x, float y, float z) = 0;
    // A sphere of the radius centred on (x, y, z), drawn outside any batch that is open (the
    // batch goes on afterwards).
    virtual void sphere(float x, float y, float z, float radius, int slices, int stacks) = 0;
};
