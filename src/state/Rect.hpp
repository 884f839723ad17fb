#pragma once
// Stored frames use the program's one rectangle type (screen points, origin bottom-left, y up).
#include "platform/Geometry.hpp"
