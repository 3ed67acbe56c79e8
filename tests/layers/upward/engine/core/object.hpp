// An engine object that knows a car.
#pragma once
#include "game/vehicle/Drive.hpp"
