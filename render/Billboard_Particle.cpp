// Release of the billboard list.
#include "render/Billboard_Particle.h"

#include "app/Log.h"

void release_billboards(std::vector<Billboard_Particle>& billboards)
{
    log_info("\nbillboards free'd.");
    billboards.clear();
    billboards.shrink_to_fit();
}
