#pragma once
// A throwaway self-signed certificate and its key, made in memory for one test: a server's for 127.0.0.1, or a
// client's.
#include <gio/gio.h>

#include <memory>
#include <string>

namespace tav::test {

struct TestCertificate {
    std::string certificatePem;
    std::string keyPem;

    static TestCertificate make(const std::string& commonName, bool forLoopbackServer);
    // Certificate and key in one PEM text, as a file of them reads.
    std::string pem() const { return certificatePem + keyPem; }
    std::shared_ptr<GTlsCertificate> tlsCertificate() const;
};

} // namespace tav::test
