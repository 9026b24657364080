#pragma once
// A self-signed certificate for local play: an EC P-256 key and a certificate for localhost,
// 127.0.0.1 and ::1, valid for a year. The certificate is its own authority, so the game trusts it
// when it is given as the CA file.
#include <string>

namespace server {

struct CertFiles {
    std::string cert;  // DIR/cert.pem
    std::string key;   // DIR/key.pem, readable by the owner only
};

// Creates DIR when it is missing and writes both files, replacing older ones. Throws
// std::runtime_error with the reason when it cannot.
CertFiles MakeSelfSignedCert(const std::string& dir);

}  // namespace server
