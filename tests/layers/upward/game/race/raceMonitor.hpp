// The race monitor, on top of the car.
#pragma once
#include "game/vehicle/Drive.hpp"
