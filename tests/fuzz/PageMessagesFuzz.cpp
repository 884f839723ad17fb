// libFuzzer target: what pages post to the program. The first byte picks the handler name, the rest is the
// bridge's message; it is read into at most one typed call and never throws.
#include "support/FakePageMessages.hpp"
#include "web/pad/PageMessages.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct Intake final : tav::WebNotificationHost {
    void receiveWebNotification(const tav::NotificationInfo&) override { ++count; }
    void receiveWorkerNotification(const tav::NotificationInfo&, tav::WorkerNoteReply) override { ++count; }
    int count = 0;
};

const char* const names[] = {
    "pushNotification",    "openWorkspace", "openLocalFile", "toggleSearchEngineMenu", "popAddCustomRecipe",
    "popupEditRecipeMenu", "addRecipe",     "removeRecipe",  "updateRecipe",           "quit",
    "showPreferencesMenu"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string name = names[data[0] % (sizeof(names) / sizeof(names[0]))];
    const std::string json(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto envelope = tav::readPageMessageEnvelope(json);
    if (!envelope) return 0;
    tav::test::FakePageMessages pages;
    Intake notes;
    for (const bool index : {false, true}) {
        tav::PageMessageSender from{index, tav::WebPadInfo{"app.example", "ws", true, "Pad"}, 42};
        tav::dispatchPageMessage(name, envelope->body, from, pages, notes);
    }
    if (pages.calls.size() + notes.count > 1) __builtin_trap();
    return 0;
}
