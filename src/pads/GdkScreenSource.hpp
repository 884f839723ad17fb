#pragma once
// The monitors as GDK reports them, with their work areas, in screen space; primary first.
// GDK reads a work area from the root window at every call, a round trip to the X server each time, and a
// slide asks once per frame: the list is kept until the monitors or a work area change.
#include "pads/PadScreen.hpp"

#include <map>
#include <vector>

typedef struct _GObject GObject;

namespace tav {

class X11EventConnection;

class GdkScreenSource final : public PadScreenSource {
  public:
    // Without an open connection no work-area change can be heard, so nothing is kept.
    explicit GdkScreenSource(X11EventConnection& connection);
    ~GdkScreenSource() override;
    GdkScreenSource(const GdkScreenSource&) = delete;
    GdkScreenSource& operator=(const GdkScreenSource&) = delete;

    std::vector<PadScreen> screens() const override;
    std::optional<PadScreen> screenUnderMouse() const override;
    // The primary monitor's geometry in GDK root coordinates, which ScreenSpace converts against.
    static Rect primaryGeometry();

  private:
    void forget() { kept_.reset(); }
    bool isWorkAreaProperty(unsigned long atom);

    X11EventConnection& connection_;
    int listener_ = 0;
    std::vector<std::pair<GObject*, unsigned long>> handlers_;
    std::map<unsigned long, bool> workAreaAtoms_;
    mutable std::optional<std::vector<PadScreen>> kept_;
};

} // namespace tav
