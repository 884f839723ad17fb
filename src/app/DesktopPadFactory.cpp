#include "app/DesktopPadFactory.hpp"

#include "app/LivePads.hpp"
#include "app/PadAdapter.hpp"
#include "pads/GtkPadSurface.hpp"
#include "pads/PadControllerMain.hpp"
#include "pads/PadControllerSub.hpp"

namespace tav {

std::shared_ptr<AppPad> DesktopPadFactory::makePad(const std::string& padID, bool isMainPad,
                                                   PadContentMaker makeContent) {
    auto surface = std::make_unique<GtkPadSurface>();
    Pad& window = surface->window();
    // The adapter reads the id, so it is made after the set-up; the main pad is kept as what it is.
    std::shared_ptr<PadControllerMain> main;
    std::shared_ptr<PadControllerSub> sub;
    std::shared_ptr<PadController> controller;
    if (isMainPad)
        controller = main = std::make_shared<PadControllerMain>(services_, std::move(surface));
    else
        controller = sub = std::make_shared<PadControllerSub>(services_, std::move(surface));
    // Known before the set-up, which already asks for the window (the sidebar moves into it).
    live_.add(controller, window);
    controller->setup(padID, nullptr, std::move(makeContent));
    if (isMainPad) return std::make_shared<PadAdapter>(main);
    return std::make_shared<PadAdapter>(sub);
}

} // namespace tav
