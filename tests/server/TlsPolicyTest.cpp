// What the server's TLS offers, as an outside scanner sees it, with an ECDSA and an RSA
// certificate: TLS 1.2 and 1.3 only, and every suite has an ephemeral key exchange and an AEAD
// cipher.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "SelfSignedCert.h"
#include "TestServer.h"

namespace {

using servertest::TestDatabase;
using servertest::TestServer;

std::string Output(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

struct Scan {
    std::map<std::string, bool> protocols;                    // "tls 1.2" -> enabled
    std::vector<std::pair<std::string, std::string>> suites;  // version, name
};

Scan ScanServer(int port) {
    std::string xml = Output(
        "sslscan --no-colour --no-heartbleed --no-compression --xml=- "
        "127.0.0.1:" +
        std::to_string(port) + " 2>&1");
    Scan scan;
    std::regex protocol(R"re(<protocol type="(\w+)" version="([\d.]+)" enabled="(\d)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), protocol);
         it != std::sregex_iterator(); ++it)
        scan.protocols[(*it)[1].str() + " " + (*it)[2].str()] = (*it)[3] == "1";
    std::regex cipher(
        R"re(<cipher status="(?:accepted|preferred)" sslversion="([^"]+)"[^>]* cipher="([^"]+)")re");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cipher);
         it != std::sregex_iterator(); ++it)
        scan.suites.emplace_back((*it)[1], (*it)[2]);
    return scan;
}

class TlsPolicy : public ::testing::TestWithParam<std::string> {};

TEST_P(TlsPolicy, OnlyForwardSecretAeadSuitesOnTls12AndUp) {
    TestDatabase db("sqlite");
    server::ListenOptions listen = TestServer::Listen();
    const std::string& kind = GetParam();
    if (kind == "ecdsa") {
        server::CertFiles made = server::MakeSelfSignedCert(db.folder + "/cert");
        listen.certFile = made.cert;
        listen.keyFile = made.key;
    } else {
        listen.certFile = db.folder + "/rsa.pem";
        listen.keyFile = db.folder + "/rsa.key";
        Output("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " +
               listen.keyFile + " -out " + listen.certFile + " 2>&1");
    }
    TestServer srv(db.address, db.folder, TestServer::Fast(), listen);
    Scan scan = ScanServer(srv.Port());

    ASSERT_FALSE(scan.suites.empty()) << "sslscan found nothing (tools/packages.sh installs it)";
    for (const char* off : {"ssl 2", "ssl 3", "tls 1.0", "tls 1.1"})
        EXPECT_FALSE(scan.protocols[off]) << off;
    EXPECT_TRUE(scan.protocols["tls 1.2"]);
    EXPECT_TRUE(scan.protocols["tls 1.3"]);

    const std::string signer = kind == "ecdsa" ? "ECDHE-ECDSA-" : "ECDHE-RSA-";
    bool signerSeen = false;
    for (const auto& [version, name] : scan.suites) {
        // TLS 1.3 suites are all ephemeral and AEAD by the protocol's own rules.
        if (version == "TLSv1.3") continue;
        EXPECT_EQ(version, "TLSv1.2") << name;
        EXPECT_EQ(name.rfind("ECDHE-", 0), 0u) << name << ": no forward secrecy";
        bool aead = name.find("-GCM-") != std::string::npos ||
                    name.find("CHACHA20-POLY1305") != std::string::npos;
        EXPECT_TRUE(aead) << name << ": not an AEAD cipher";
        EXPECT_EQ(name.find("CBC"), std::string::npos) << name;
        signerSeen |= name.rfind(signer, 0) == 0;
    }
    EXPECT_TRUE(signerSeen) << "no " << signer << " suite";
}

INSTANTIATE_TEST_SUITE_P(Certificates, TlsPolicy, ::testing::Values("ecdsa", "rsa"));

}  // namespace
