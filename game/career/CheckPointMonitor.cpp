// CheckPointMonitor: storage of the shared career flags.
#include "game/career/CheckPointMonitor.hpp"

namespace game {

bool CheckPointMonitor::racing = false;
std::int32_t CheckPointMonitor::totallaps = 1;

} // namespace game
