#pragma once
// The location service over GeoClue2 on the system bus, asynchronous throughout. GeoClue refuses a client
// without a desktop id; its agent asks the user while Start is pending. No service, or a refusal, counts as
// access denied. Positions are never logged.
#include "platform/GOwned.hpp"
#include "platform/LocationSource.hpp"

#include <gio/gio.h>

#include <string>

namespace tav {

class GeoClueLocationSource final : public LocationSource {
  public:
    static constexpr const char* kService = "org.freedesktop.GeoClue2";
    static constexpr const char* kManagerPath = "/org/freedesktop/GeoClue2/Manager";
    // GeoClue's "exact" level: the best it offers, so raising to navigation accuracy changes nothing.
    static constexpr guint32 kAccuracyExact = 8;

    explicit GeoClueLocationSource(GBusType bus = G_BUS_TYPE_SYSTEM);
    ~GeoClueLocationSource() override;
    GeoClueLocationSource(const GeoClueLocationSource&) = delete;
    GeoClueLocationSource& operator=(const GeoClueLocationSource&) = delete;

    void setDelegate(Delegate* delegate) override { delegate_ = delegate; }
    Authorization authorizationStatus() const override { return status_; }
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;
    std::optional<Location> location() const override { return location_; }
    void setBestForNavigation() override { bestForNavigation_ = true; }

  private:
    enum class Phase { idle, starting, running };
    using Step = void (GeoClueLocationSource::*)(GVariant* reply);

    // Calls a method of GeoClue; `next` runs with the reply, a failure ends the start as refused.
    void call(const std::string& path, const char* interface, const char* method, GVariant* parameters,
              const char* replyType, Step next);
    void gotClient(GVariant* reply);
    void desktopIdSet(GVariant* reply);
    void accuracySet(GVariant* reply);
    void started(GVariant* reply);
    void refused();
    void locationChanged(const std::string& path);
    void gotLocation(GVariant* reply);

    GBusType busType_;
    GRef<GCancellable> cancellable_;
    GRef<GDBusConnection> bus_;
    std::string clientPath_;
    guint signalId_ = 0;
    Phase phase_ = Phase::idle;
    bool wanted_ = false;
    bool bestForNavigation_ = false;
    Authorization status_ = Authorization::notDetermined;
    std::optional<Location> location_;
    Delegate* delegate_ = nullptr;
};

} // namespace tav
