#pragma once
// A real HTTPS server on 127.0.0.1, on a port the system picks, with its own test CA. Add routes
// to `server` first, then Start(); the destructor stops it. Every request it saw is kept, in
// order, byte for byte, so a test can look at what was sent.
#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "TestCertificates.h"

class TlsTestServer {
public:
    struct Seen {
        std::string method;
        std::string target;  // the path with its query string, as sent
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        std::string Header(const std::string& name) const;
        bool HasHeader(const std::string& name) const;
    };

    TlsTestServer();
    ~TlsTestServer();

    // False (and the reason on standard error) when the certificates or the port failed.
    bool Start();
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port); }

    std::vector<Seen> Requests() const;
    // Handlers that hold a request until Release() (or the server stops) call this.
    void Hold();
    void Release();

    TestCertificates certificates;
    std::unique_ptr<httplib::SSLServer> server;
    int port = 0;

private:
    std::thread thread;
    mutable std::mutex mutex;
    std::condition_variable released;
    bool releasing = false;
    std::vector<Seen> seen;
};
