#pragma once
// The question where a download goes: a save panel over the pad's window, proposing a name. Its own
// replace question guards an existing file.
#include <functional>
#include <optional>
#include <string>

typedef struct _GtkWindow GtkWindow;

namespace tav {

class SavePanel {
  public:
    // The chosen path, or nothing when the user closed the panel without choosing.
    using Answer = std::function<void(std::optional<std::string> path)>;

    virtual ~SavePanel() = default;
    // `parent` may be null. The answer comes once, later, from the main loop.
    virtual void run(const std::string& proposedName, GtkWindow* parent, Answer answer) = 0;
};

} // namespace tav
