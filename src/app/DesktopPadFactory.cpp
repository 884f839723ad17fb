#include "app/DesktopPadFactory.hpp"

#include "app/LivePads.hpp"
#include "app/PadAdapter.hpp"
#include "pads/GtkPadSurface.hpp"
#include "pads/PadControllerMain.hpp"
#include "pads/PadControllerSub.hpp"

namespace tav {

namespace {
// A controller of the kind in its own window, known to the live pads, then set up by `setUp`.
std::shared_ptr<AppPad> makeController(const PadServices& services, LivePads& live, bool isMainPad,
                                       const std::function<void(PadController&)>& setUp) {
    auto surface = std::make_unique<GtkPadSurface>();
    Pad& window = surface->window();
    std::shared_ptr<PadController> controller;
    if (isMainPad)
        controller = std::make_shared<PadControllerMain>(services, std::move(surface));
    else
        controller = std::make_shared<PadControllerSub>(services, std::move(surface));
    auto adapter = std::make_shared<PadAdapter>(controller, window);
    // Listed before the set-up, which already asks for the window (the sidebar moves into it).
    live.add(adapter);
    setUp(*controller);
    return adapter;
}
} // namespace

std::shared_ptr<AppPad> DesktopPadFactory::makePad(const std::string& padID, bool isMainPad,
                                                   PadContentMaker makeContent) {
    return makeController(services_, live_, isMainPad,
                          [&](PadController& controller) { controller.setup(padID, nullptr, std::move(makeContent)); });
}

std::shared_ptr<AppPad> DesktopPadFactory::adoptPad(const AppPad& old, bool isMainPad) {
    const auto previous = old.controller();
    if (!previous || previous->closed || !previous->content()) return nullptr;
    return makeController(services_, live_, isMainPad,
                          [&](PadController& controller) { controller.adoptContent(*previous); });
}

} // namespace tav
