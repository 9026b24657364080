/*
 * Creates a P-256 key and a certificate for localhost signed with that same key, then writes both
 * as PEM files into a given directory and returns their paths. The certificate is filled in
 * completely before it is signed, and files are opened only after signing has succeeded. Failures
 * that are checked end in an exception through Fail, and the smart pointers then free the key and
 * certificate.
 */
#include "core/SelfSignedCert.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace server {

namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Deleter<X509, X509_free>>;

void Fail(const std::string& what) {
    throw std::runtime_error("Cannot make the certificate: " + what);
}

// The certificate is passed as both issuer and subject. The "hash" value is computed from the
// subject's public key, so the key must be set before this is called.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext || !X509_add_ext(cert, ext, -1)) Fail("an extension was refused");
    // X509_add_ext stores a copy, so this one still has to be freed.
    X509_EXTENSION_free(ext);
}

// Opens the file for writing with the given mode from the start (no moment when a key is
// readable by others).
FILE* OpenPrivate(const std::string& path, mode_t mode) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) Fail("cannot write " + path);
    // open applies its mode only to a file it creates, and less the umask; this sets it on an
    // existing file too, before anything is written.
    fchmod(fd, mode);
    FILE* f = fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        Fail("cannot write " + path);
    }
    return f;
}

}  // namespace

CertFiles MakeSelfSignedCert(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) Fail("cannot create " + dir + ": " + ec.message());

    Key key(EVP_EC_gen("P-256"));
    if (!key) Fail("no key");
    Cert cert(X509_new());
    // Versions count from zero, so 2 means X.509 v3, the version that has extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // DER integers are signed; with the top bit clear the serial needs no leading zero byte and
    // stays within 16 bytes.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Valid from an hour ago, so a client whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("localhost"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Bricks local play"), -1, -1,
                               0);
    // Copies the name, so it must follow the entries above. Issuer equal to subject marks the
    // certificate as self-issued.
    X509_set_issuer_name(cert.get(), name);
    AddExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    AddExtension(cert.get(), NID_subject_key_identifier, "hash");
    AddExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1,IP:::1");
    // The signature covers all the fields, so any later change to the certificate would invalidate
    // it.
    if (!X509_sign(cert.get(), key.get(), EVP_sha256())) Fail("signing failed");

    CertFiles files{dir + "/cert.pem", dir + "/key.pem"};
    FILE* k = OpenPrivate(files.key, 0600);
    bool keyOk = PEM_write_PrivateKey(k, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    // fclose runs first so the file is closed even after a failed write, and an error while
    // flushing is caught as well.
    if (std::fclose(k) != 0 || !keyOk) Fail("cannot write " + files.key);
    FILE* c = OpenPrivate(files.cert, 0644);
    bool certOk = PEM_write_X509(c, cert.get());
    if (std::fclose(c) != 0 || !certOk) Fail("cannot write " + files.cert);
    return files;
}

}  // namespace server
