// An online lobby that no library builds.
#include "game/race/raceMonitor.hpp"
