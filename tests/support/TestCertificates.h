#pragma once
// A throwaway certificate authority and a server certificate it signed for 127.0.0.1 and
// localhost, written as PEM files into a fresh temporary folder that goes when this does.
#include <string>

#include "TempFolder.h"

class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    bool ok() const { return !folder.empty(); }
    TempFolder made{"bricks-tls"};
    std::string folder;       // set once every file is written
    std::string caFile;       // the authority that signed the server's certificate
    std::string certFile;     // the server's certificate
    std::string keyFile;      // the server's private key
    std::string otherCaFile;  // an authority that signed nothing here
};
