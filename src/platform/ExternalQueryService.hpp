#pragma once
// A read-only D-Bus method on the application's object that tells other programs of this user what the
// workspace in front shows. Callers of another user are refused: the answer names the user's services.
#include "platform/GOwned.hpp"
#include "platform/LifeToken.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

typedef struct _GDBusConnection GDBusConnection;

namespace tav {

class ExternalQueryService {
  public:
    static constexpr const char* kInterface = "app.tavloren.Tavloren.TimingSupport";
    static constexpr const char* kMethod = "FocusedWorkspaceTooltip";

    // Two texts, or none for the empty answer.
    using Answer = std::function<std::optional<std::pair<std::string, std::string>>()>;

    explicit ExternalQueryService(Answer answer);
    ~ExternalQueryService();
    ExternalQueryService(const ExternalQueryService&) = delete;
    ExternalQueryService& operator=(const ExternalQueryService&) = delete;

    // On the default application's connection and object path; false (logged) when it has none.
    bool exportOnApplication();
    bool exportOn(GDBusConnection* connection, const std::string& objectPath);
    void unexport();

  private:
    Answer answer_;
    GRef<GDBusConnection> connection_;
    unsigned registration_ = 0;
    // Bus replies that arrive after the service went find it gone.
    LifeToken alive_;
};

} // namespace tav
