#pragma once
// The desktop portal's settings on the test's session bus, answering the start-up question for the colour
// scheme: the look the program takes for its own drawing and its menus, whatever the GTK theme is.
#include "support/BusPeer.hpp"

#include <cstdint>
#include <string>

namespace tav::test {

class FakeColourSchemePortal final : public BusPeer {
  public:
    // 1 dark, 2 light.
    explicit FakeColourSchemePortal(std::uint32_t scheme) : scheme_(scheme) {}
    ~FakeColourSchemePortal() override { stop(); }
    bool start() {
        exportObject("/org/freedesktop/portal/desktop", R"(<node>
          <interface name="org.freedesktop.portal.Settings">
            <method name="Read"><arg type="s" direction="in"/><arg type="s" direction="in"/>
              <arg type="v" direction="out"/></method>
            <signal name="SettingChanged"><arg type="s"/><arg type="s"/><arg type="v"/></signal>
          </interface></node>)");
        return ownName("org.freedesktop.portal.Desktop");
    }
    // The desktop switching its look while the program runs.
    void announce(std::uint32_t scheme) {
        scheme_ = scheme;
        emitSignal("", "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Settings", "SettingChanged",
                   g_variant_new("(ssv)", "org.freedesktop.appearance", "color-scheme", g_variant_new_uint32(scheme)));
    }

  protected:
    GVariant* onCall(const std::string&, const std::string&, const std::string& method, GVariant*) override {
        if (method != "Read") return nullptr;
        return g_variant_new("(v)", g_variant_new_variant(g_variant_new_uint32(scheme_)));
    }

  private:
    std::uint32_t scheme_;
};

} // namespace tav::test
