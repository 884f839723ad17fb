/*
 * Finds a host's client certificate as a PEM file in one folder, and gives a certificate's DER
 * bytes for comparing. A refused host name, a missing file and an unreadable one all end in an
 * empty list.
 */
#include "web/dialogs/ClientIdentities.hpp"

#include "platform/Log.hpp"
#include "platform/Paths.hpp"

namespace tav {

std::vector<ClientIdentity> PemClientIdentities::identitiesFor(const std::string& host) {
    // The host comes from the network: it names a file only when it cannot climb out of the folder.
    if (!paths::isSafePathComponent(host)) {
        log::warning("no client certificate for a host that is not a file name");
        return {};
    }
    const std::string path = paths::join(folder_, host + ".pem");
    // Having no file is the ordinary case and is not logged, unlike a file that fails to load.
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) return {};
    GError* failure = nullptr;
    auto certificate = ClientIdentity::adopt(g_tls_certificate_new_from_file(path.c_str(), &failure));
    const GErrorBox error(failure);
    if (!certificate) {
        log::warning("client certificate " + path + " not read: " + (error ? error->message : ""));
        return {};
    }
    return {std::move(certificate)};
}

std::string encodedCertificate(GTlsCertificate* certificate) {
    GByteArray* raw = nullptr;
    g_object_get(certificate, "certificate", &raw, nullptr);
    const GBox<GByteArray, g_byte_array_unref> der(raw);
    if (!der) return {};
    // Built with the explicit length, since DER may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(der->data), der->len);
}

} // namespace tav
