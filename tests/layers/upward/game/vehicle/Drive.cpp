// A car that reads the race monitor.
#include "game/shared/names.hpp"
#include "game/race/raceMonitor.hpp"
