/*
 * Records what a mesh builder emits so a test can read it back. Each begin opens a new batch, and
 * every vertex joins the last batch, stamped with the normal, colour and texture coordinate set
 * most recently. That state carries across batches: begin and end never reset it. Spheres keep
 * only their centres, while radius, slices and stacks hold just the last call's values.
 */
#pragma once
// A Vertex_Sink that records what the mesh builders emit: batches, vertices with the normal and
// colour current at each, and spheres.

#include <array>
#include <vector>

#include "base/Vec3.h"
#include "render/Vertex_Sink.h"

struct Recorded_Vertex {
    Vec3 position;
    Vec3 normal;
    std::array<float, 4> color{};
    float s = 0.0f, t = 0.0f;
};

struct Recorded_Batch {
    Primitive primitive = Primitive::points;
    std::vector<Recorded_Vertex> vertices;
    int color_calls = 0;
};

class Recording_Sink : public Vertex_Sink {
public:
    void begin(Primitive primitive) override
    {
        batches.push_back({primitive, {}, 0});
        open = true;
    }
    void end() override { open = false; }
    void normal(float x, float y, float z) override { normal_ = {x, y, z}; }
    void tex_coord(float s, float t) override
    {
        s_ = s;
        t_ = t;
    }
    void color(const float rgba[4]) override
    {
        color_ = {rgba[0], rgba[1], rgba[2], rgba[3]};
        // A colour set before any begin is remembered for later vertices but is counted in no
        // batch.
        if (!batches.empty())
            ++batches.back().color_calls;
    }
    void vertex(float x, float y, float z) override
    {
        // A vertex sent before any begin goes into an implicit points batch, so it is still
        // recorded.
        if (batches.empty())
            batches.push_back({Primitive::points, {}, 0});
        batches.back().vertices.push_back({{x, y, z}, normal_, color_, s_, t_});
    }
    void sphere(float x, float y, float z, float radius, int slices, int stacks) override
    {
        spheres.push_back({x, y, z});
        sphere_radius = radius;
        sphere_slices = slices;
        sphere_stacks = stacks;
    }

    std::vector<Recorded_Batch> batches;
    std::vector<Vec3> spheres;
    float sphere_radius = 0.0f;
    int sphere_slices = 0, sphere_stacks = 0;
    bool open = false;

private:
    Vec3 normal_;
    std::array<float, 4> color_{};
    float s_ = 0.0f, t_ = 0.0f;
};
