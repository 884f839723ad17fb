#pragma once
// A pointer passing over a spot on its way elsewhere, however slow the test process is.

namespace tav::test {

// Moves the pointer through (viaX, viaY) to (x, y), root coordinates: both moves go to the X server in one
// flush, so it passes the first spot at once rather than after whatever pause this process meets between two
// sends (under load that pause outlasts a dwell and turns the brush into a rest).
void brushPast(int viaX, int viaY, int x, int y);

} // namespace tav::test
