#include "TlsProbe.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>

namespace servertest {

TlsProbe::TlsProbe(int port, const std::string& from) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0)
        return;
    ctx = SSL_CTX_new(TLS_client_method());
    SSL* s = SSL_new(ctx);
    SSL_set_fd(s, fd);
    // The server's own certificate is not what these tests look at.
    SSL_set_verify(s, SSL_VERIFY_NONE, nullptr);
    // Set before the handshake, so that a silent server cannot hold a single receive, in
    // SSL_connect or a later SSL_read, for more than 10 seconds.
    timeval limit{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    if (SSL_connect(s) == 1) {
        ssl = s;
    } else {
        SSL_free(s);
    }
}

TlsProbe::~TlsProbe() {
    if (ssl) SSL_free(ssl);
    if (ctx) SSL_CTX_free(ctx);
    // SSL_set_fd leaves the descriptor with its caller, so SSL_free does not close it.
    if (fd >= 0) ::close(fd);
}

bool TlsProbe::Write(const std::string& bytes) {
    if (!ssl) return false;
    return bytes.empty() || SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size())) > 0;
}

std::string TlsProbe::ReadToEnd(int seconds) {
    std::string out;
    if (!ssl) return out;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buf[16384];
    while (std::chrono::steady_clock::now() < end) {
        // Bytes OpenSSL has already decrypted no longer show up in poll, so the socket is polled
        // only when none are pending. The 100 ms wait brings the loop back to its deadline.
        if (SSL_pending(ssl) == 0) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) == 0) continue;
        }
        int n = SSL_read(ssl, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

bool TlsProbe::ClosedWithin(int seconds) {
    if (!ssl) return true;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    char buf[4096];
    // The body runs before the clock is checked, so 0 seconds still gives one look, with a poll
    // that does not wait.
    do {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, seconds > 0 ? 100 : 0) > 0) {
            int n = SSL_read(ssl, buf, sizeof buf);
            if (n <= 0) {
                int e = SSL_get_error(ssl, n);
                if (e != SSL_ERROR_WANT_READ) return true;
            }
        }
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

RawReply TlsProbe::Send(int port, const std::string& request) {
    TlsProbe probe(port);
    probe.Write(request);
    return Parse(probe.ReadToEnd());
}

RawReply TlsProbe::Parse(const std::string& raw) {
    RawReply r;
    size_t headEnd = raw.find("\r\n\r\n");
    if (raw.rfind("HTTP/1.", 0) != 0 || headEnd == std::string::npos) return r;
    // In "HTTP/1.1 200 OK" the digits start at index 9.
    r.status = std::atoi(raw.c_str() + 9);
    size_t line = raw.find("\r\n") + 2;
    while (line < headEnd) {
        // The last header ends at headEnd itself, so next is found for each line and the loop then
        // stops.
        size_t next = raw.find("\r\n", line);
        std::string h = raw.substr(line, next - line);
        size_t colon = h.find(':');
        if (colon != std::string::npos) {
            std::string name = h.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            size_t v = h.find_first_not_of(' ', colon + 1);
            r.headers[name] = v == std::string::npos ? "" : h.substr(v);
        }
        line = next + 2;
    }
    r.body = raw.substr(headEnd + 4);
    if (auto it = r.headers.find("content-length"); it != r.headers.end())
        r.body = r.body.substr(0, std::stoul(it->second));
    return r;
}

}  // namespace servertest
