// The queue of player notices.
#include "base/Player_Notices.h"

#include <set>

namespace {

// told keeps every text ever queued, even after take_player_notices has emptied waiting, so a text
// is shown at most once in a run.
struct Notices {
    std::vector<std::string> waiting;
    std::set<std::string> told;
};

Notices& notices()
{
    static Notices queue;
    return queue;
}

} // namespace

void tell_player(const std::string& text)
{
    if (notices().told.insert(text).second)
        notices().waiting.push_back(text);
}

std::vector<std::string> take_player_notices()
{
    std::vector<std::string> taken;
    // The swap hands over the queue and leaves waiting empty in one step.
    taken.swap(notices().waiting);
    return taken;
}
