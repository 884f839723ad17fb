/*
 * Logs a name once per object, judged by the set's insert result.
 */
#include "app/UnbuiltSteps.hpp"

#include "platform/Log.hpp"

namespace tav {

void UnbuiltSteps::notBuilt(const std::string& name) {
    if (logged_.insert(name).second) log::info(name + " is not built yet");
}

} // namespace tav
