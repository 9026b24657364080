/*
 * Makes the certificates in memory with OpenSSL and writes them out as PEM files. The constructor
 * issues two self-signed authorities and a server certificate signed by the first, then saves the
 * three certificates and the server's key; the authorities' keys are not written. The chain of
 * calls stops at the first failure, and the public paths are filled in only after the last file,
 * which is what ok() relies on.
 */
#include "TestCertificates.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace {
// Owns both objects and frees them on every way out, also when Issue stops halfway; the OpenSSL
// free functions accept null.
struct Issued {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    ~Issued() {
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The context supplies what "hash" and "keyid" are worked out from: the subject's public key
    // and the issuer's key identifier.
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool added = X509_add_ext(cert, ext, -1) == 1;
    // X509_add_ext stores a copy, so this one is freed whether or not it was added.
    X509_EXTENSION_free(ext);
    return added;
}

// A certificate for `name`, signed by `issuer` (itself when null). EC keys: quick to make.
bool Issue(Issued& out, const char* name, const Issued* issuer, bool authority, long serial) {
    out.key = EVP_EC_gen("P-256");
    out.cert = X509_new();
    if (!out.key || !out.cert) return false;
    // Versions count from zero: 2 means X.509 v3, which extensions require.
    X509_set_version(out.cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(out.cert), serial);
    // Valid from an hour ago, which leaves room for clocks that differ a little, until two days
    // from now.
    X509_gmtime_adj(X509_getm_notBefore(out.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(out.cert), 2 * 24 * 3600);
    X509_NAME* subject = X509_get_subject_name(out.cert);
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(name), -1, -1, 0);
    X509* signer = issuer ? issuer->cert : out.cert;
    X509_set_issuer_name(out.cert, X509_get_subject_name(signer));
    X509_set_pubkey(out.cert, out.key);
    // Must come after X509_set_pubkey, since the identifier is a hash of that key. A server
    // certificate's "keyid" is in turn copied from its issuer, so the authority has to be issued
    // first.
    bool ok = AddExtension(out.cert, signer, NID_subject_key_identifier, "hash");
    if (authority) {
        ok = ok && AddExtension(out.cert, signer, NID_basic_constraints, "critical,CA:TRUE") &&
             AddExtension(out.cert, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && AddExtension(out.cert, signer, NID_basic_constraints, "CA:FALSE") &&
             AddExtension(out.cert, signer, NID_authority_key_identifier, "keyid") &&
             AddExtension(out.cert, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
             AddExtension(out.cert, signer, NID_ext_key_usage, "serverAuth");
    }
    EVP_PKEY* signingKey = issuer ? issuer->key : out.key;
    // Signing comes last because the signature covers all the fields and extensions above.
    // X509_sign returns the signature's length, or 0 on failure.
    return ok && X509_sign(out.cert, signingKey, EVP_sha256()) > 0;
}

bool WriteCert(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_X509(f, cert) == 1;
    // fclose stands first so that the file is closed even after a failed write, and an error while
    // flushing counts as failure too.
    return std::fclose(f) == 0 && ok;
}

bool WriteKey(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    bool ok = PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && ok;
}
}  // namespace

TestCertificates::TestCertificates() {
    if (made.path.empty()) return;
    const std::string& dir = made.path;
    Issued ca, other, server;
    bool ok = Issue(ca, "Bricks Test CA", nullptr, true, 1) &&
              Issue(other, "Bricks Unrelated CA", nullptr, true, 2) &&
              Issue(server, "127.0.0.1", &ca, false, 3) && WriteCert(dir + "/ca.pem", ca.cert) &&
              WriteCert(dir + "/other-ca.pem", other.cert) &&
              WriteCert(dir + "/server.pem", server.cert) &&
              WriteKey(dir + "/server-key.pem", server.key);
    if (!ok) return;
    folder = dir;
    caFile = dir + "/ca.pem";
    otherCaFile = dir + "/other-ca.pem";
    certFile = dir + "/server.pem";
    keyFile = dir + "/server-key.pem";
}

TestCertificates::~TestCertificates() = default;
