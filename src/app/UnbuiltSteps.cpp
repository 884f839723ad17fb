#include "app/UnbuiltSteps.hpp"

#include "platform/Log.hpp"

namespace tav {

void UnbuiltSteps::notBuilt(const std::string& name) {
    if (logged_.insert(name).second) log::info(name + " is not built yet");
}

void UnbuiltSteps::openSubPad(const std::string& url) { log::info("No sub pad for " + url); }

bool UnbuiltSteps::setWorkspaceOffloaded() {
    notBuilt("setWorkspaceOffloaded");
    return false;
}

bool UnbuiltSteps::isAppActive() {
    notBuilt("isAppActive");
    return true;
}

} // namespace tav
