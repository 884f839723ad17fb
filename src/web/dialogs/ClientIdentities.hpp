#pragma once
// Client certificates a site may ask for, found by the host that asks.
#include "platform/GOwned.hpp"

#include <gio/gio.h>

#include <string>
#include <vector>

namespace tav {

// A certificate with its private key.
using ClientIdentity = GRef<GTlsCertificate>;

class ClientIdentities {
  public:
    virtual ~ClientIdentities() = default;
    // In their stored order; none for a host that cannot name one.
    virtual std::vector<ClientIdentity> identitiesFor(const std::string& host) = 0;
};

// "<folder>/<host>.pem" holding the certificate and its key; the host must be one safe file name.
class PemClientIdentities final : public ClientIdentities {
  public:
    explicit PemClientIdentities(std::string folder) : folder_(std::move(folder)) {}
    std::vector<ClientIdentity> identitiesFor(const std::string& host) override;

  private:
    std::string folder_;
};

// The certificate in its encoded (DER) form; empty when it has none.
std::string encodedCertificate(GTlsCertificate* certificate);

} // namespace tav
