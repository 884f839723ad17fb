/*
 * Builds a P-256 key and an X.509 certificate signed with that same key, and keeps both as PEM
 * text. make() fills in the certificate, adds extensions through a helper and signs at the end;
 * tlsCertificate() parses the joined text into a GIO object when a connection needs one.
 */
#include "support/TestCertificate.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace tav::test {

namespace {

std::string drain(BIO* bio) {
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The pointer leads into the BIO's own buffer, so the text is copied before the BIO is freed.
    std::string text(data, std::size_t(size));
    BIO_free(bio);
    return text;
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is passed as both issuer and subject, since it signs itself.
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("test certificate: bad extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

} // namespace

TestCertificate TestCertificate::make(const std::string& commonName, bool forLoopbackServer) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("test certificate: out of memory");
    // The field counts from zero: 2 means X.509 version 3, the version that may carry extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), long(g_random_int_range(1, 1 << 30)));
    // Valid from an hour ago, so a clock slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(cert, name);
    addExtension(cert, NID_basic_constraints, "critical,CA:FALSE");
    if (forLoopbackServer) {
        // A client that connects to the bare address matches it against this entry, not the common
        // name.
        addExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
        addExtension(cert, NID_ext_key_usage, "serverAuth");
    } else {
        addExtension(cert, NID_ext_key_usage, "clientAuth");
    }
    // The signature covers the fields and extensions set above, so it has to come after them.
    X509_sign(cert, key, EVP_sha256());

    TestCertificate made;
    BIO* out = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(out, cert);
    made.certificatePem = drain(out);
    out = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    made.keyPem = drain(out);
    X509_free(cert);
    EVP_PKEY_free(key);
    return made;
}

std::shared_ptr<GTlsCertificate> TestCertificate::tlsCertificate() const {
    const std::string text = pem();
    GTlsCertificate* certificate = g_tls_certificate_new_from_pem(text.c_str(), gssize(text.size()), nullptr);
    // shared_ptr runs a custom deleter even on a null pointer, which is what a failed parse leaves
    // here.
    return std::shared_ptr<GTlsCertificate>(certificate, [](GTlsCertificate* c) {
        if (c) g_object_unref(c);
    });
}

} // namespace tav::test
