#pragma once
// A bare HTTPS server on 127.0.0.1 that keeps each request exactly as its bytes arrived (request
// line, every header including empty ones, body) and answers from a table the test gives. For
// the tests that check what goes on the wire byte for byte; TlsTestServer serves the rest.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestCertificates.h"

class TlsCaptureServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        bool keepAlive = false;  // the connection stays open for the next request
        bool cut = false;        // the request is kept, the connection closed with no answer
    };
    // Picks the reply from the request line ("POST /api/x?y=1 HTTP/1.1").
    using Responder = std::function<Reply(const std::string& requestLine)>;

    explicit TlsCaptureServer(Responder responder);
    ~TlsCaptureServer();
    bool Start();
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port); }
    // Every request so far: head (up to and with the blank line) and body, byte for byte.
    struct Raw {
        std::string head, body;
    };
    std::vector<Raw> Requests() const;

    TestCertificates certificates;
    int port = 0;

private:
    void Serve();
    Responder responder;
    int listener = -1;
    void* context = nullptr;
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<Raw> seen;
};
