#pragma once
#include <functional>

namespace tav::test {

// Turns the default main context until the condition holds or the time runs out; returns the condition.
bool runUntil(const std::function<bool()>& condition, double timeoutSeconds = 10.0);
// Turns the default main context for a while.
void runFor(double seconds);

} // namespace tav::test
