#pragma once
// Billboard_Particle: one camera-facing picture spawned by drops and clears, and the list of them.
// Incomplete by design: no billboard is spawned, aged or drawn yet.

#include <vector>

struct Billboard_Particle {
};

// Frees the list, logging it first.
void release_billboards(std::vector<Billboard_Particle>& billboards);
