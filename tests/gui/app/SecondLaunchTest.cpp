// A second launch of the real program hands what it was started with to the instance that holds the
// program's name, here one written in the test, and waits for its answer: it ends cleanly once answered; when
// the instance went without answering it hands over to the next one that takes the name, as a program started
// again after a crash does, and only with none says so on its standard error and ends with a failure.
#include "support/BusPeer.hpp"
#include "support/MainLoop.hpp"
#include "support/ProgramUnderTest.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include <sys/wait.h>

using namespace tav::test;

namespace {

const char* const applicationXml = R"(<node>
  <interface name="org.gtk.Application">
    <method name="Activate"><arg type="a{sv}" direction="in"/></method>
    <method name="Open">
      <arg type="as" direction="in"/><arg type="s" direction="in"/><arg type="a{sv}" direction="in"/>
    </method>
  </interface>
  <interface name="org.gtk.Actions">
    <method name="DescribeAll"><arg type="a{s(bgav)}" direction="out"/></method>
  </interface>
</node>)";

// Holds the program's name as a running instance would; it answers the launch's look at its actions, and
// answers the hand-over or, told to, takes it and never answers.
class RunningInstance final : public BusPeer {
  public:
    explicit RunningInstance(bool answers) : answers_(answers) {}
    ~RunningInstance() override { stop(); }

    bool start() {
        exportObject("/app/tavloren/Tavloren", applicationXml);
        return ownName(TAV_APP_ID);
    }
    // The calls of org.gtk.Application that arrived, by name.
    std::vector<std::string> handedOver() const {
        std::lock_guard lock(mutex_);
        return handedOver_;
    }
    std::string firstAddress() const {
        std::lock_guard lock(mutex_);
        return firstAddress_;
    }

  protected:
    GVariant* onCall(const std::string&, const std::string& interface, const std::string& method,
                     GVariant* parameters) override {
        if (interface == "org.gtk.Actions") return g_variant_new_parsed("(@a{s(bgav)} {},)");
        {
            std::lock_guard lock(mutex_);
            handedOver_.push_back(method);
            if (method == "Open") {
                GVariant* uris = g_variant_get_child_value(parameters, 0);
                if (g_variant_n_children(uris) > 0) {
                    const char* first = nullptr;
                    g_variant_get_child(uris, 0, "&s", &first);
                    firstAddress_ = first;
                }
                g_variant_unref(uris);
            }
        }
        if (!answers_) stopAnswering();
        return g_variant_new("()");
    }

  private:
    const bool answers_;
    mutable std::mutex mutex_;
    std::vector<std::string> handedOver_;
    std::string firstAddress_;
};

struct HandOverCase {
    const char* name;
    std::vector<std::string> arguments;
    bool answered;
    // Once the first went, another instance takes the name.
    bool comesBack = false;
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

struct SecondLaunch : testing::TestWithParam<HandOverCase> {};

TEST_P(SecondLaunch, EndsCleanlyOnlyOnceTheRunningInstanceAnswered) {
    const auto c = GetParam();
    std::optional<RunningInstance> running(std::in_place, c.answered);
    ASSERT_TRUE(running->start());

    ProgramUnderTest launch(c.arguments);
    ASSERT_TRUE(runUntil([&] { return !running->handedOver().empty(); }, 60)) << "the launch handed over";
    EXPECT_EQ(running->handedOver().front(), c.arguments.empty() ? "Activate" : "Open");
    if (!c.arguments.empty()) {
        EXPECT_EQ(running->firstAddress(), c.arguments.front());
    }
    // Gone as a killed instance goes: the bus tells the launch that no answer will come.
    if (!c.answered) running.reset();
    std::optional<RunningInstance> next;
    if (c.comesBack) {
        next.emplace(true);
        ASSERT_TRUE(next->start());
    }

    ASSERT_TRUE(launch.waitExit(60));
    const int failureLines = launch.outputCount("the running Tavloren did not answer");
    if (c.comesBack) {
        EXPECT_TRUE(launch.exitedCleanly()) << "wait status " << launch.status();
        EXPECT_EQ(failureLines, 0);
        ASSERT_EQ(next->handedOver().size(), 1u) << "handed over once to the instance that came";
        EXPECT_EQ(next->handedOver().front(), c.arguments.empty() ? "Activate" : "Open");
        if (!c.arguments.empty()) {
            EXPECT_EQ(next->firstAddress(), c.arguments.front());
        }
    } else if (c.answered) {
        EXPECT_TRUE(launch.exitedCleanly());
        EXPECT_EQ(failureLines, 0);
    } else {
        EXPECT_TRUE(WIFEXITED(launch.status()) && WEXITSTATUS(launch.status()) != 0) << "the caller learns of it";
        EXPECT_EQ(failureLines, 1) << "said on its standard error";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Launches, SecondLaunch,
    testing::Values(HandOverCase{"AnAddressAnswered", {"tavloren://mail.example/inbox"}, true},
                    HandOverCase{"AnAddressTheInstanceWentWithout", {"tavloren://mail.example/inbox"}, false},
                    HandOverCase{"AReopenTheInstanceWentWithout", {}, false},
                    HandOverCase{
                        "AnAddressTheInstanceWentWithoutGoesToTheNext", {"tavloren://mail.example/inbox"}, false, true},
                    HandOverCase{"AReopenTheInstanceWentWithoutGoesToTheNext", {}, false, true}),
    [](const testing::TestParamInfo<HandOverCase>& info) { return info.param.name; });

} // namespace
