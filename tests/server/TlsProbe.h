#pragma once
// A bare TLS client for the server's HTTP layer: it writes exactly the bytes a test gives it,
// as slowly as the test likes, from a chosen loopback address, and reads what comes back.
#include <openssl/ssl.h>

#include <map>
#include <string>

namespace servertest {

struct RawReply {
    int status = 0;                              // 0: the connection ended without a status line
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

class TlsProbe {
public:
    // Connects and completes the handshake; `from` picks the loopback address to send from.
    TlsProbe(int port, const std::string& from = "127.0.0.1");
    ~TlsProbe();
    TlsProbe(const TlsProbe&) = delete;
    TlsProbe& operator=(const TlsProbe&) = delete;

    bool Connected() const { return ssl != nullptr; }
    // False once the server has closed or reset the connection.
    bool Write(const std::string& bytes);
    // Everything until the server closes the connection (or `seconds` pass).
    std::string ReadToEnd(int seconds = 10);
    // True when the server has ended the connection within `seconds` (0: already).
    bool ClosedWithin(int seconds);

    // Sends a whole request on a fresh connection and reads the whole reply.
    static RawReply Send(int port, const std::string& request);
    static RawReply Parse(const std::string& raw);

private:
    int fd = -1;
    SSL_CTX* ctx = nullptr;
    SSL* ssl = nullptr;
};

}  // namespace servertest
