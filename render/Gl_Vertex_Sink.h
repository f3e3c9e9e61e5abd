/*
 * Forwards each vertex-sink call to the matching OpenGL immediate-mode call, keeping track of
 * whether a begin/end batch is open.
 */
#pragma once
// The vertex sink that draws: OpenGL immediate mode.

#include "render/Vertex_Sink.h"

class Gl_Vertex_Sink : public Vertex_Sink {
public:
    void begin(Primitive primitive) override;
    void end() override;
    void normal(float x, float y, float z) override;
    void tex_coord(float s, float t) override;
    void color(const float rgba[4]) override;
    void vertex(float x, float y, float z) override;
    void sphere(float x, float y, float z, float radius, int slices, int stacks) override;

private:
    // Set by begin and cleared by end; sphere reads it to pause and resume the batch.
    bool open_ = false;
    Primitive primitive_ = Primitive::points;
};
