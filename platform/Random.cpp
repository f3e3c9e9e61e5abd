// The two program-wide generator instances.
#include "platform/Random.h"

namespace platform {

Random_Generator& game_random()
{
    static Random_Generator generator;
    return generator;
}

Random_Generator& music_random()
{
    static Random_Generator generator;
    return generator;
}

} // namespace platform
