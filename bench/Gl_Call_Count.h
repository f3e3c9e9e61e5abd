#pragma once
// Counts the OpenGL calls that a benchmark's drawing makes: the program's calls of glBegin,
// glVertex*, glCallList(s), glDraw* and glMultiDrawArrays reach small wrappers linked into the benchmark, which
// count and pass them on to the real library (found with dlsym). Calls that the library makes
// for itself (a display list's contents) are not counted: these are the calls the program sends.

#include <cstdint>

struct Gl_Call_Count {
    uint64_t lists = 0;          // display lists called (each one of glCallLists counts)
    uint64_t begin_blocks = 0;   // glBegin ... glEnd blocks
    uint64_t vertices = 0;       // glVertex* calls, one vertex each
    uint64_t array_draws = 0;    // glDrawArrays, glMultiDrawArrays and glDrawElements calls
    uint64_t array_vertices = 0; // vertices those calls draw
};

// The calls made between two readings.
inline Gl_Call_Count operator-(const Gl_Call_Count& later, const Gl_Call_Count& earlier)
{
    return {later.lists - earlier.lists, later.begin_blocks - earlier.begin_blocks, later.vertices - earlier.vertices,
            later.array_draws - earlier.array_draws, later.array_vertices - earlier.array_vertices};
}

// The counts so far (the benchmark resets them around what it counts).
Gl_Call_Count& gl_call_count();
